#pragma once

#include <array>
#include <string>

#include "engine/math/MathTypes.h"

// The maker's colour-marked logger on top of the engine log. Call it through the BRK_LOG... macros
// below: in a build without ENABLE_LOG each call disappears, arguments included (they are still
// type-checked, never evaluated). The switch is read where this header is first included in a
// translation unit; the game library defines it unless PB_ENABLE_LOG is off.
class BrkLogger {
public:
    enum class LColor { White, Black, Red, Pink, Blue, BlueLight, Green, GreenLight, Yellow, YellowGreen, Orange, OrangeDark };

    static constexpr const char* LOGGER_SYMBOL = "ENABLE_LOG";

    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);

    static void Log(const std::string& text, LColor color);
    // The titled error and warning go to the information channel, marked by their title.
    static void LogError(const std::string& title, LColor titleColor, const std::string& text, LColor textColor);
    static void LogWarning(const std::string& title, LColor titleColor, const std::string& text, LColor textColor);
    static void LogStyle(const std::string& title, LColor titleColor, const std::string& text);
    static void LogStyle(const std::string& title, LColor titleColor, const std::string& text, LColor textColor);

    static void Log(const std::string& text, const engine::Color& color);
    static void LogError(const std::string& title, const engine::Color& titleColor, const std::string& text,
                         const engine::Color& textColor);
    static void LogWarning(const std::string& title, const engine::Color& titleColor, const std::string& text,
                           const engine::Color& textColor);
    static void LogStyle(const std::string& title, const engine::Color& titleColor, const std::string& text);
    static void LogStyle(const std::string& title, const engine::Color& titleColor, const std::string& text,
                         const engine::Color& textColor);

    // Always compiled: they give back `data` unchanged and write nothing, so they can sit inside an
    // expression in every build.
    template <class T>
    static T Log(T data, const std::string&) {
        return data;
    }
    template <class T>
    static T LogWarning(T data, const std::string&) {
        return data;
    }
    template <class T>
    static T LogError(T data, const std::string&) {
        return data;
    }

private:
    // RRGGBB per LColor value.
    static constexpr std::array<const char*, 12> ColorCode = {
        "FFFFFF", "000000", "E32A2A", "BE08AF", "2372FF", "23FDFF",
        "29FF23", "B6FF23", "FFE523", "FF8523", "FF4723", "FF4325",
    };
    static const char* Code(LColor color);
    static std::string RichText(const std::string& text, LColor color);
    static std::string RichText(const std::string& text, const engine::Color& color);
    // `bold` true leaves the bold mark out (every log call passes true).
    static std::string GetTitle(const std::string& title, LColor color, const std::string& sp, bool bold);
    static std::string GetTitle(const std::string& title, const engine::Color& color, const std::string& sp, bool bold);
};

#ifdef ENABLE_LOG
#define BRK_LOG(...) ::BrkLogger::Log(__VA_ARGS__)
#define BRK_LOG_WARNING(...) ::BrkLogger::LogWarning(__VA_ARGS__)
#define BRK_LOG_ERROR(...) ::BrkLogger::LogError(__VA_ARGS__)
#define BRK_LOG_STYLE(...) ::BrkLogger::LogStyle(__VA_ARGS__)
#else
#define BRK_LOG(...) ((void)sizeof((::BrkLogger::Log(__VA_ARGS__), 0)))
#define BRK_LOG_WARNING(...) ((void)sizeof((::BrkLogger::LogWarning(__VA_ARGS__), 0)))
#define BRK_LOG_ERROR(...) ((void)sizeof((::BrkLogger::LogError(__VA_ARGS__), 0)))
#define BRK_LOG_STYLE(...) ((void)sizeof((::BrkLogger::LogStyle(__VA_ARGS__), 0)))
#endif

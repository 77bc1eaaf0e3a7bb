/*
 * Builds rich-text log lines and hands them to the engine log. A colour comes either from the
 * fixed table or as an engine colour, and each form has its own overloads of the same helpers.
 * Titled calls join one or two coloured titles and the text into a single string, so each call
 * writes one log entry. Nothing is stored between calls.
 */
#include "game/core/BrkLogger.h"

#include "engine/core/Log.h"
#include "game/core/ColorExtension.h"

const char* BrkLogger::Code(LColor color) {
    // The unsigned cast turns a negative value into a huge index, so the single upper-bound test
    // below covers both ends of the table.
    auto index = static_cast<size_t>(color);
    // A colour outside the table logs in white rather than reading past it.
    return index < ColorCode.size() ? ColorCode[index] : ColorCode[0];
}

// The table holds bare hex digits, so the number sign is added here; the overload below gets it
// from ToRichColor, and adding it there too would double it.
std::string BrkLogger::RichText(const std::string& text, LColor color) {
    return std::string("<color=#") + Code(color) + ">" + text + "</color>";
}

std::string BrkLogger::RichText(const std::string& text, const engine::Color& color) {
    return "<color=" + ColorExtension::ToRichColor(color) + ">" + text + "</color>";
}

// Only the title takes the given colour; the brackets and sp stay white. The space after sp,
// inside the outer mark, keeps the next piece apart from this one.
std::string BrkLogger::GetTitle(const std::string& title, LColor color, const std::string& sp, bool bold) {
    return std::string(bold ? "<color=white>[<color=#" : "<color=white><b>[<color=#") + Code(color) + ">" + title +
           "</color>]" + sp + (bold ? " </color>" : " </b></color>");
}

std::string BrkLogger::GetTitle(const std::string& title, const engine::Color& color, const std::string& sp,
                                bool bold) {
    return std::string(bold ? "<color=white>[<color=" : "<color=white><b>[<color=") +
           ColorExtension::ToRichColor(color) + ">" + title + "</color>]" + sp + (bold ? " </color>" : " </b></color>");
}

void BrkLogger::Log(const std::string& message) { engine::Log::Info(message); }
void BrkLogger::LogWarning(const std::string& message) { engine::Log::Warning(message); }
void BrkLogger::LogError(const std::string& message) { engine::Log::Error(message); }

void BrkLogger::Log(const std::string& text, LColor color) { engine::Log::Info(RichText(text, color)); }

// With the marks rendered, title "Pool" and text "empty" read "[Error]-> [Pool]: empty".
void BrkLogger::LogError(const std::string& title, LColor titleColor, const std::string& text, LColor textColor) {
    engine::Log::Info(GetTitle("Error", LColor::Red, "->", true) + GetTitle(title, titleColor, ":", true) +
                      RichText(text, textColor));
}

void BrkLogger::LogWarning(const std::string& title, LColor titleColor, const std::string& text, LColor textColor) {
    engine::Log::Info(GetTitle("Warning", LColor::Yellow, "->", true) + GetTitle(title, titleColor, ":", true) +
                      RichText(text, textColor));
}

// The text is added without a colour mark, so it keeps the log view's own colour.
void BrkLogger::LogStyle(const std::string& title, LColor titleColor, const std::string& text) {
    engine::Log::Info(GetTitle(title, titleColor, ":", true) + text);
}

void BrkLogger::LogStyle(const std::string& title, LColor titleColor, const std::string& text, LColor textColor) {
    engine::Log::Info(GetTitle(title, titleColor, ":", true) + RichText(text, textColor));
}

void BrkLogger::Log(const std::string& text, const engine::Color& color) { engine::Log::Info(RichText(text, color)); }

// The "Error" prefix still takes its red from the table; only the caller's title and text use
// engine colours.
void BrkLogger::LogError(const std::string& title, const engine::Color& titleColor, const std::string& text,
                         const engine::Color& textColor) {
    engine::Log::Info(GetTitle("Error", LColor::Red, "->", true) + GetTitle(title, titleColor, ":", true) +
                      RichText(text, textColor));
}

void BrkLogger::LogWarning(const std::string& title, const engine::Color& titleColor, const std::string& text,
                           const engine::Color& textColor) {
    engine::Log::Info(GetTitle("Warning", LColor::Yellow, "->", true) + GetTitle(title, titleColor, ":", true) +
                      RichText(text, textColor));
}

void BrkLogger::LogStyle(const std::string& title, const engine::Color& titleColor, const std::string& text) {
    engine::Log::Info(GetTitle(title, titleColor, ":", true) + text);
}

void BrkLogger::LogStyle(const std::string& title, const engine::Color& titleColor, const std::string& text,
                         const engine::Color& textColor) {
    engine::Log::Info(GetTitle(title, titleColor, ":", true) + RichText(text, textColor));
}

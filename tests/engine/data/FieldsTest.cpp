/*
 * Checks how described fields are read from JSON: which values fit a type, which keys a record may
 * use and how types are named in messages. Most checks go through FieldCodec or detail::ReadRecord
 * directly, with a context that resolves nothing, so no world or content folder is needed.
 * Refusals arrive as FieldError, and their exact text is compared.
 */
#include "engine/data/Fields.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/DataFixtures.h"

using namespace engine;

namespace {

class NoReferences : public LoadContext {
public:
    Object* ResolveReference(const Json&) override { return nullptr; }
    std::shared_ptr<Asset> ResolveAsset(const Json&) override { return nullptr; }
};

// Turns a read into its error text, with "" for success, and drops the value. Every instance has
// the same signature whatever T is, which lets the table below hold them as plain function
// pointers.
template <class T>
std::string ReadError(const Json& v) {
    T value{};
    NoReferences ctx;
    try {
        FieldCodec<T>::Read(value, v, ctx);
    } catch (const FieldError& e) {
        return e.what();
    }
    return "";
}

struct Numbers {
    int8_t small = 0;
    uint16_t unsignedShort = 0;
    int64_t big = 0;
    float ratio = 0;
    void Describe(Fields& f) {
        f.Field("small", small);
        f.Field("unsignedShort", unsignedShort);
        f.Field("big", big);
        f.Field("ratio", ratio);
    }
};

struct Typed {
    std::string type;
    void Describe(Fields& f) { f.Field("type", type); }
};

}  // namespace

TEST(Fields, NumbersOutsideTheFieldsRangeAreRefused) {
    struct Case {
        const char* json;
        std::string error;  // "" reads fine
    };
    // Cases sit on either side of a limit: int8_t ends at 127, so 128 is refused.
    // 18446744073709551615 fits an unsigned 64-bit integer but not int64_t. 3.0 has no fraction
    // and reads as an integer, 3.5 does not. 1e300 fits a double but not a float. One oversized
    // element, such as 1e39, refuses the whole vector, with a message about its form.
    const std::vector<std::pair<Case, std::string (*)(const Json&)>> cases = {
        {{"127", ""}, &ReadError<int8_t>},
        {{"128", "the number 128 is out of range"}, &ReadError<int8_t>},
        {{"-129", "the number -129 is out of range"}, &ReadError<int8_t>},
        {{"-1", "the number -1 is out of range"}, &ReadError<uint16_t>},
        {{"65535", ""}, &ReadError<uint16_t>},
        {{"18446744073709551615", "the number 18446744073709551615 is out of range"}, &ReadError<int64_t>},
        {{"3.0", ""}, &ReadError<int>},
        {{"3.5", "expected an integer, got 3.5"}, &ReadError<int>},
        {{"1e300", "the number 1e+300 is out of range"}, &ReadError<int>},
        {{"1e300", "the number 1e+300 is out of range"}, &ReadError<float>},
        {{"1e300", ""}, &ReadError<double>},
        {{"[1, 2, 1e39]", "expected a vector [x, y, z], got a list"}, &ReadError<Vector3>},
        {{"{\"x\": 1, \"y\": 2, \"z\": 3, \"w\": 4}", "expected a vector [x, y, z], got an object"}, &ReadError<Vector3>},
        {{"[1, 0.5, 1e40]", "expected a colour [r, g, b, a], got a list"}, &ReadError<Color>},
    };
    for (auto& [c, read] : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read(Json::parse(c.json)), c.error);
    }
}

TEST(Fields, RecordReadsEveryDescribedField) {
    Numbers n;
    NoReferences ctx;
    // 9000000000 needs more than 32 bits, so it would come out wrong if the value were narrowed on
    // the way.
    detail::ReadRecord([&](Fields& f) { n.Describe(f); }, Json::parse(R"({"small": -3, "big": 9000000000, "ratio": 0.25})"), ctx);
    EXPECT_EQ(n.small, -3);
    EXPECT_EQ(n.big, 9000000000LL);
    EXPECT_FLOAT_EQ(n.ratio, 0.25f);
    EXPECT_EQ(n.unsignedShort, 0) << "left out: the default stays";
}

TEST(Fields, AFieldNamedLikeAReservedKeyIsAnError) {
    Typed t;
    NoReferences ctx;
    try {
        // The value is a string, as the field expects, so the key's name is the only reason to
        // refuse it.
        detail::ReadRecord([&](Fields& f) { t.Describe(f); }, Json::parse(R"({"type": "Health"})"), ctx);
        // Reached only when nothing was thrown; without it the test would pass even if the key
        // were accepted.
        FAIL() << "a field called \"type\" would read the component's type name";
    } catch (const FieldError& e) {
        EXPECT_EQ(std::string(e.what()), "field \"type\" cannot be authored: the key is reserved; rename the field in Describe");
    }
}

TEST(Fields, ReferenceMessagesNameTheTypeReadably) {
    // The fixtures and engine namespaces must not show up in the name.
    EXPECT_EQ(FieldCodec<Ref<fixtures::Health>>::TypeName(), "Health");
    EXPECT_EQ(FieldCodec<Ref<GameObject>>::TypeName(), "GameObject");
    EXPECT_EQ(FieldCodec<Ref<Asset>>::TypeName(), "Asset");
}

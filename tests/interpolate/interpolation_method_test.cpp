/*
 * Checks how the text of an interpolation method is parsed and turned into the algorithm text that
 * GDAL takes. Two tables drive the tests: accepted texts with the exact GDAL text expected, and
 * refused texts with the outcome and a piece of the error message. Each row runs as a test of its
 * own, so a new rule usually needs only a new row.
 */
#include "core/interpolate/interpolation_method.h"

#include <gtest/gtest.h>

namespace karvel {
namespace {

struct GoodCase {
  const char* text;
  const char* gdal;
};

class InterpolationMethodAccepts : public ::testing::TestWithParam<GoodCase> {};

// Commas between parameters become colons. A single radius is written out as radius1 and radius2
// for invdist, but stays one radius for invdistnn and linear. The text as the user wrote it is
// kept beside the translated one.
TEST_P(InterpolationMethodAccepts, AndWritesGdalsAlgorithmText) {
  InterpolationMethod method;
  std::string error;
  ASSERT_EQ(ParseInterpolationMethod(GetParam().text, method, error), InterpolationParse::kParsed) << error;
  EXPECT_EQ(method.gdal_text, GetParam().gdal);
  EXPECT_EQ(method.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InterpolationMethodAccepts,
    ::testing::Values(GoodCase{"nearest", "nearest"},
                      GoodCase{"invdist:power=2,radius=1.5,min_points=3",
                               "invdist:power=2:radius1=1.5:radius2=1.5:min_points=3"},
                      GoodCase{"average:radius1=2,radius2=0.5,angle=30", "average:radius1=2:radius2=0.5:angle=30"},
                      GoodCase{"invdistnn:power=1.5,radius=3,max_points=12", "invdistnn:power=1.5:radius=3:max_points=12"},
                      GoodCase{"linear:radius=4", "linear:radius=4"}));

// The message is matched by a piece only, so its wording may change as long as it still names the
// faulty part or the rule it broke.
struct BadCase {
  const char* text;
  InterpolationParse outcome;
  const char* named;  // a piece the message must hold
};

class InterpolationMethodRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(InterpolationMethodRefuses, NamingWhatIsWrong) {
  InterpolationMethod method;
  std::string error;
  EXPECT_EQ(ParseInterpolationMethod(GetParam().text, method, error), GetParam().outcome);
  EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
  // A refused text must leave no half-built result, even when the fault comes late: in
  // "invdist:radius=1,radius=2" the first radius is valid by itself.
  EXPECT_TRUE(method.gdal_text.empty());
}

// The empty text counts as an unknown method, and its message lists the known ones. "inf" is
// refused although C++ number parsing accepts it, so a power must also be finite.
INSTANTIATE_TEST_SUITE_P(
    Texts, InterpolationMethodRefuses,
    ::testing::Values(BadCase{"kriging:radius=2", InterpolationParse::kUnknownMethod, "kriging"},
                      BadCase{"", InterpolationParse::kUnknownMethod, "invdist, invdistnn"},
                      BadCase{"nearest:power=2", InterpolationParse::kUnknownParameter, "power"},
                      BadCase{"invdist:radius=0", InterpolationParse::kBadValue, "above 0"},
                      BadCase{"invdist:radius=-1.5", InterpolationParse::kBadValue, "radius"},
                      BadCase{"invdist:power=0", InterpolationParse::kBadValue, "power"},
                      BadCase{"invdist:power=two", InterpolationParse::kBadValue, "two"},
                      BadCase{"invdist:power=inf", InterpolationParse::kBadValue, "inf"},
                      BadCase{"invdist:min_points=2.5", InterpolationParse::kBadValue, "whole number"},
                      BadCase{"invdist:radius=1,radius=2", InterpolationParse::kBadValue, "once"},
                      BadCase{"average:radius=1,radius1=2", InterpolationParse::kBadValue, "not both"},
                      BadCase{"average:angle=400", InterpolationParse::kBadValue, "angle"}));

}  // namespace
}  // namespace karvel

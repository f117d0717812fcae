/*
 * Pins how a chain of processing steps is read from text, printed back and checked against a
 * profile. Parse returns an empty string on success and otherwise the exact message, which these
 * tables compare word for word. Faults visible in the text alone come out of Parse, while those
 * that depend on sampling, header or trace positions pass Parse and come out of Check, so a chain
 * goes through Parse first and Check second. The last test covers the median that sets a common
 * level for a survey.
 */
#include "core/processing/processing_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/synthetic_profile.h"

namespace karvel {
namespace {

TEST(ProcessingChain, KeepsTheOrderAndPrintsItsCanonicalText) {
  ProcessingChain chain;
  // The mixed blanks, the tab, 10.0 and high given ahead of low are deliberate: the printed text
  // has single spaces, the shortest number and low before high.
  ASSERT_EQ(ProcessingChain::Parse("  dewow:window=10.0\ttimezero:at=auto bandpass:high=300,low=50 envelope equalise ", chain),
            "");
  EXPECT_EQ(chain.Describe(), "dewow:window=10 timezero:at=auto bandpass:low=50,high=300 envelope equalise");
  EXPECT_TRUE(chain.ShiftsTimeZero());
  EXPECT_TRUE(chain.NeedsSurveyLevel());

  // Every step's text reads back as itself.
  const std::string all =
      "dc:from=2,to=30 dewow:window=8 timezero:at=12.5 timezero:at=header timezero:at=auto,threshold=0.3 "
      "gain:type=power,exponent=1.5 gain:type=sec,alpha=0.02,exponent=1 gain:type=agc,window=20 "
      "bandpass:low=100,high=800 envelope background background:window=25 equalise:from=5 migrate:velocity=0.1";
  // The same chain object is parsed into again, so this also shows that a successful Parse
  // replaces the earlier steps instead of adding to them. Three timezero and three gain steps are
  // accepted in one chain, unlike equalise, which may be given once.
  ASSERT_EQ(ProcessingChain::Parse(all, chain), "");
  EXPECT_EQ(chain.Describe(), all);

  // Blank text is a valid chain without steps, not an error. It must also clear what the long
  // chain left behind, including the answer of ShiftsTimeZero.
  ASSERT_EQ(ProcessingChain::Parse("   ", chain), "");
  EXPECT_TRUE(chain.Empty());
  EXPECT_FALSE(chain.ShiftsTimeZero());
}

// Leaving ties out means no, so ties=no disappears from the canonical text and only ties=yes is
// printed, after from and to. With or without ties, equalise needs the survey level.
TEST(ProcessingChain, TieLevellingIsPartOfEqualisesText) {
  struct Case {
    const char* text;
    const char* canonical;
    bool ties;
  };
  const Case cases[] = {
      {"equalise:ties=yes", "equalise:ties=yes", true},
      {"equalise:ties=yes,to=40,from=5", "equalise:from=5,to=40,ties=yes", true},
      {"equalise:ties=no", "equalise", false},
      {"equalise:from=5,ties=no", "equalise:from=5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProcessingChain chain;
    // An ASSERT here ends the whole test at the first refused text, since the chain would hold
    // nothing worth comparing; the EXPECTs below let the remaining cases run.
    ASSERT_EQ(ProcessingChain::Parse(c.text, chain), "");
    EXPECT_EQ(chain.Describe(), c.canonical);
    EXPECT_EQ(chain.TiesLines(), c.ties);
    EXPECT_TRUE(chain.NeedsSurveyLevel());
  }
}

TEST(ProcessingChain, RefusesBadTextNamingTheStepParameterAndRange) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A parameter left out is reported as missing, but one given with nothing after the equals sign
  // counts as given and is quoted as "". When two values conflict, the later bound is blamed:
  // low=300,high=50 quotes 50. A gain without a type is refused for the type first, because the
  // type decides which other parameters are taken.
  const Case cases[] = {
      {"smooth", "unknown step \"smooth\" (the steps are dc, dewow, timezero, gain, bandpass, envelope, background, "
                 "equalise, migrate)"},
      {"dewow:size=3", "dewow: unknown parameter \"size\" (dewow takes window)"},
      {"envelope:window=3", "envelope: unknown parameter \"window\" (envelope takes no parameters)"},
      {"dewow", "dewow: window is missing (above 0 ns, at least two samples)"},
      {"dewow:window=", "dewow: window must be above 0 ns, at least two samples, not \"\""},
      {"dewow:window=0", "dewow: window must be above 0 ns, at least two samples, not \"0\""},
      {"dewow:window=ten", "dewow: window must be above 0 ns, at least two samples, not \"ten\""},
      {"dewow:window=5,window=6", "dewow: window is given twice"},
      {"dewow:5", "dewow: expected parameter=value, not \"5\""},
      {"bandpass:low=300,high=50", "bandpass: high must be above low, below the Nyquist frequency, not \"50\""},
      {"bandpass:low=300,high=300", "bandpass: high must be above low, below the Nyquist frequency, not \"300\""},
      {"bandpass:low=0,high=300", "bandpass: low must be above 0 MHz, not \"0\""},
      {"bandpass:low=50", "bandpass: high is missing (above low, below the Nyquist frequency)"},
      {"migrate:velocity=0", "migrate: velocity must be above 0 and at most 0.3 m/ns, not \"0\""},
      {"migrate:velocity=-0.1", "migrate: velocity must be above 0 and at most 0.3 m/ns, not \"-0.1\""},
      {"migrate:velocity=0.5", "migrate: velocity must be above 0 and at most 0.3 m/ns, not \"0.5\""},
      {"timezero", "timezero: at is missing (header, auto or a time of 0 ns or more)"},
      {"timezero:at=first", "timezero: at must be header, auto or a time of 0 ns or more, not \"first\""},
      {"timezero:at=-1", "timezero: at must be header, auto or a time of 0 ns or more, not \"-1\""},
      {"timezero:at=header,threshold=0.5", "timezero: threshold is only taken with at=auto"},
      {"timezero:at=auto,threshold=1.5", "timezero: threshold must be above 0 and at most 1, not \"1.5\""},
      {"gain:type=log", "gain: type must be power, sec or agc, not \"log\""},
      {"gain:exponent=2", "gain: type is missing (power, sec or agc)"},
      {"gain:type=power", "gain: exponent is missing (0 to 4)"},
      {"gain:type=power,exponent=5", "gain: exponent must be 0 to 4, not \"5\""},
      {"gain:type=power,exponent=2,window=3", "gain: window is not taken with type=power"},
      {"gain:type=sec,exponent=1", "gain: alpha is missing (0 to 1 1/ns)"},
      {"gain:type=agc", "gain: window is missing (above 0 ns, at least two samples)"},
      {"background:window=1", "background: window must be 0 (the whole profile) or 2 to 100000 traces, not \"1\""},
      {"background:window=2.5", "background: window must be 0 (the whole profile) or 2 to 100000 traces, not \"2.5\""},
      {"dc:from=10,to=5", "dc: to must be above from, not \"5\""},
      {"equalise equalise:from=3", "equalise: given twice (the survey is levelled once)"},
      {"equalise:ties=true", "equalise: ties must be yes or no, not \"true\""},
      {"equalise:ties=", "equalise: ties must be yes or no, not \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProcessingChain chain;
    // Starts from a chain that already holds a step, so that a refused text which cleared or half
    // filled the chain would show in Describe.
    ASSERT_EQ(ProcessingChain::Parse("dc", chain), "");
    EXPECT_EQ(ProcessingChain::Parse(c.text, chain), c.message);
    EXPECT_EQ(chain.Describe(), "dc");  // untouched
  }
}

TEST(ProcessingChain, RefusesStepsThisProfileCannotTake) {
  // 0.5 ns a sample: Nyquist 1000 MHz; no header time zero, no positions.
  const Profile profile = test::MakeProfile(4, 64, 0.5, [](int, double) { return 0; });
  struct Case {
    const char* text;
    const char* message;
  };
  // The limits follow from 64 samples at 0.5 ns. The last sample lies at 63 × 0.5 = 31.5 ns, so a
  // window from 40 to 45 ns holds none. The shortest window, 0.75 ns, is one and a half sample
  // intervals, so 0.6 ns is refused. The high corner must stay strictly below Nyquist, so 1000 MHz
  // itself is refused.
  const Case cases[] = {
      {"dewow:window=0.6", "dewow: window=0.6 ns is shorter than two samples of this profile (0.5 ns a sample); it "
                           "must be at least 0.75 ns"},
      {"gain:type=agc,window=0.5", "gain: window=0.5 ns is shorter than two samples of this profile (0.5 ns a "
                                   "sample); it must be at least 0.75 ns"},
      {"bandpass:low=50,high=1000", "bandpass: high=1000 MHz must be below the Nyquist frequency of this profile "
                                    "(1000 MHz)"},
      {"timezero:at=header", "timezero: at=header needs the time zero of the file's header, and this file gives none "
                             "(use at=auto or a time in ns)"},
      {"migrate:velocity=0.1", "migrate: the profile has no trace positions, and velocity=0.1 m/ns needs the spacing "
                               "of its traces"},
      {"dc:from=40,to=45", "dc: the window:from=40,to=45 holds no sample of this profile (31.5 ns long)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProcessingChain chain;
    // The harmless dc in front makes the faulty step the second one, so Check has to look past the
    // first step.
    ASSERT_EQ(ProcessingChain::Parse(std::string("dc ") + c.text, chain), "");
    EXPECT_EQ(chain.Check(profile), c.message);
  }
  ProcessingChain chain;
  // Values just inside the limits: 1 ns is two whole samples, and 999 MHz is just under Nyquist.
  ASSERT_EQ(ProcessingChain::Parse("dewow:window=1 bandpass:low=50,high=999", chain), "");
  EXPECT_EQ(chain.Check(profile), "");
  // One sample and a zero interval break the general precondition, which is reported in place of
  // any message about a single step.
  Profile oneSample = test::MakeProfile(4, 1, 0, [](int, double) { return 0; });
  EXPECT_EQ(chain.Check(oneSample), "processing needs a profile of traces of two samples or more with a sample interval");
}

// Zeros are dropped before the median is taken: 4, 1, 0, 2, 3 leaves 1, 2, 3, 4 and gives (2 + 3)
// / 2 = 2.5, where counting the zero would give 2. Input need not be sorted. With no level left
// the result is 0, so a caller has to expect 0 as well as a usable level.
TEST(ProcessingChain, MedianLevelSkipsProfilesWithoutSignal) {
  EXPECT_EQ(MedianLevel({3, 1, 2}), 2);
  EXPECT_EQ(MedianLevel({4, 1, 0, 2, 3}), 2.5);
  EXPECT_EQ(MedianLevel({0, 0}), 0);
  EXPECT_EQ(MedianLevel({}), 0);
}

}  // namespace
}  // namespace karvel

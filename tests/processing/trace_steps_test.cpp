// The steps that work in time, on traces whose answer is known.
#include <gtest/gtest.h>

#include <cmath>

#include "processing/synthetic_profile.h"

namespace karvel {
namespace {

using test::MakeProfile;
using test::Ricker;
using test::RunChain;

TEST(DcAndDewow, RemoveTheOffsetAndTheWowButKeepThePulse) {
  const auto pulse = [](double t) { return Ricker(t, 100, 400); };
  // 0.1 ns a sample over 200 ns: an offset of 5, a wow of 3 swinging over
  // 400 ns, and a 400 MHz pulse at 100 ns.
  const auto raw = [&](int, double t) { return 5 + 3 * std::sin(2 * M_PI * t / 400) + pulse(t); };

  Profile dc = MakeProfile(2, 2000, 0.1, [&](int, double t) { return 5 + pulse(t); });
  RunChain("dc", dc);
  double sum = 0;
  for (float value : dc.Trace(1)) sum += value;
  EXPECT_NEAR(sum / 2000, 0, 1e-4);
  EXPECT_NEAR(dc.Trace(0)[1000], pulse(100), 1e-3);

  // The window's mean goes: the offset measured over the first 50 ns only.
  Profile early = MakeProfile(1, 2000, 0.1, [&](int, double t) { return t < 50 ? 2.0 : 7.0; });
  RunChain("dc:to=49.9", early);
  EXPECT_NEAR(early.Trace(0)[0], 0, 1e-5);
  EXPECT_NEAR(early.Trace(0)[1999], 5, 1e-5);

  Profile dewow = MakeProfile(2, 2000, 0.1, raw);
  RunChain("dewow:window=10", dewow);
  double worst = 0;
  for (int i = 100; i < 1900; ++i) worst = std::max(worst, std::fabs(dewow.Trace(1)[i] - pulse(i * 0.1)));
  EXPECT_LT(worst, 0.05) << "the pulse is 1 high";
}

TEST(TimeZero, MovesTimeZeroToTheFirstSample) {
  // Trace t has a pulse starting at sample 20 + 3t (a positive half-wave of
  // a sine, 10 samples long), 0.5 ns a sample.
  const auto shifted = [](int t, double time) {
    const double start = (20 + 3 * t) * 0.5;
    return time > start && time < start + 5 ? std::sin(M_PI * (time - start) / 5) : 0.0;
  };
  struct Case {
    const char* chain;
    std::optional<double> header;
    std::function<int(int)> pulseSample;  // where trace t's pulse starts afterwards
  };
  const Case cases[] = {
      {"timezero:at=auto", std::nullopt, [](int) { return 0; }},
      {"timezero:at=auto,threshold=0.9", std::nullopt, [](int) { return 0; }},
      {"timezero:at=4", std::nullopt, [](int t) { return 12 + 3 * t; }},
      {"timezero:at=header", 2.5, [](int t) { return 15 + 3 * t; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    Profile profile = MakeProfile(4, 64, 0.5, shifted);
    profile.header_time_zero_ns = c.header;
    RunChain(c.chain, profile);
    for (int t = 0; t < 4; ++t) {
      const int start = c.pulseSample(t);
      for (int i = 0; i < 64; ++i) {
        const double expected = i > start && i < start + 10 ? std::sin(M_PI * (i - start) / 10.0) : 0.0;
        ASSERT_NEAR(profile.Trace(t)[i], expected, 1e-5) << "trace " << t << " sample " << i;
      }
    }
  }
}

TEST(TimeZero, AStretchOfTheArrivalsSignAheadOfItDoesNotPullTimeZeroBack) {
  // A faint halo of the same sign for 20 samples (as a dewow leaves ahead of
  // a strong arrival), then a negative half-wave from sample 20 on.
  Profile profile = MakeProfile(1, 64, 1, [](int, double t) {
    if (t < 20) return -0.05;
    return t < 31 ? -std::sin(M_PI * (t - 19) / 12) : 0.0;
  });
  const Profile before = profile;
  RunChain("timezero:at=auto", profile);
  // Time zero is the halo's last sample before the half-wave.
  EXPECT_EQ(profile.Trace(0)[0], before.Trace(0)[18]);
  EXPECT_EQ(profile.Trace(0)[2], before.Trace(0)[20]);
}

TEST(Gain, ScalesAConstantByTheTimeLaw) {
  struct Case {
    const char* chain;
    std::function<double(double)> expected;  // of a constant 2
  };
  const Case cases[] = {
      {"gain:type=power,exponent=2", [](double t) { return 2 * t * t; }},
      {"gain:type=power,exponent=0.5", [](double t) { return 2 * std::sqrt(t); }},
      {"gain:type=sec,alpha=0.02,exponent=1", [](double t) { return 2 * t * std::exp(0.02 * t); }},
      {"gain:type=sec,alpha=0.02", [](double t) { return 2 * std::exp(0.02 * t); }},
      {"gain:type=agc,window=5", [](double) { return 1.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    Profile profile = MakeProfile(3, 200, 0.5, [](int, double) { return 2.0; });
    RunChain(c.chain, profile);
    for (int i = 0; i < 200; ++i) {
      ASSERT_NEAR(profile.Trace(2)[i], c.expected(i * 0.5), 1e-5 * std::max(1.0, c.expected(i * 0.5))) << "sample " << i;
    }
  }
}

TEST(Gain, AgcEvensOutTheLevelButLeavesSilenceSilent) {
  // Loud early, quiet late, silent at the end: all but the silence come out
  // near RMS 1.
  Profile profile = MakeProfile(1, 3000, 0.1, [](int, double t) {
    const double level = t < 100 ? 50 : t < 200 ? 0.5 : 0;
    return level * std::sin(2 * M_PI * t / 2);
  });
  RunChain("gain:type=agc,window=10", profile);
  EXPECT_NEAR(test::Rms(profile, 0, 200, 800), 1, 0.02);
  EXPECT_NEAR(test::Rms(profile, 0, 1200, 1800), 1, 0.02);
  EXPECT_EQ(test::Rms(profile, 0, 2100, 3000), 0);
  // A profile of zeros has no level to divide by.
  Profile silent = MakeProfile(2, 50, 0.5, [](int, double) { return 0; });
  RunChain("gain:type=agc,window=5", silent);
  for (float value : silent.values) ASSERT_EQ(value, 0);
}

TEST(Background, SubtractsTheMeanTraceOrARunningMeanOfTraces) {
  // Every trace carries the same ringing 4 + sin; trace t adds t at sample 5.
  const auto value = [](int t, double time) { return 4 + std::sin(time) + (time == 5 ? t : 0); };
  Profile whole = MakeProfile(5, 10, 1, value);
  RunChain("background", whole);
  for (int t = 0; t < 5; ++t) {
    for (int i = 0; i < 10; ++i) ASSERT_NEAR(whole.Trace(t)[i], i == 5 ? t - 2.0 : 0.0, 1e-5) << t << " " << i;
  }
  // A running mean of 3 traces: trace 2 loses the mean of traces 1..3, the
  // first trace that of traces 0..1.
  Profile running = MakeProfile(5, 10, 1, value);
  RunChain("background:window=3", running);
  EXPECT_NEAR(running.Trace(2)[5], 0, 1e-5);
  EXPECT_NEAR(running.Trace(0)[5], -0.5, 1e-5);
  EXPECT_NEAR(running.Trace(4)[5], 0.5, 1e-5);
  EXPECT_NEAR(running.Trace(4)[3], 0, 1e-5);
}

TEST(Equalise, ScalesEachProfileToTheSurveyLevel) {
  ProcessingChain chain;
  ASSERT_EQ(ProcessingChain::Parse("dc equalise:from=10", chain), "");
  // Three profiles whose RMS after 10 ns is 1, 3 and 10 (before it, noise).
  std::vector<Profile> survey;
  std::vector<double> levels;
  for (double level : {1.0, 3.0, 10.0}) {
    survey.push_back(MakeProfile(2, 40, 0.5, [&](int, double t) { return t < 10 ? 100 * level : (t / 0.5) - 30 > 0 ? level : -level; }));
    Profile copy = survey.back();
    levels.push_back(chain.SurveyLevel(copy, RunInOrder).value());
  }
  const double median = MedianLevel(levels);
  for (Profile& profile : survey) {
    ASSERT_TRUE(chain.Apply(profile, RunInOrder, median));
    ProcessingChain window;
    ASSERT_EQ(ProcessingChain::Parse("equalise:from=10", window), "");
    EXPECT_NEAR(window.SurveyLevel(profile, RunInOrder).value(), median, 1e-4 * median);
  }
  EXPECT_NEAR(levels[1] / levels[0], 3, 1e-3);
}

}  // namespace
}  // namespace karvel

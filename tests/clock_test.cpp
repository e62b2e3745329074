// The wall clock: dates and their invariant text, zone rules around daylight-time changes in both
// hemispheres, and the fake clock's exact frame steps.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using plat::DateFields;
using plat::DateTime;
using plat::FakeClock;
using plat::kTicksPerHour;
using plat::kTicksPerMinute;
using plat::kTicksPerSecond;
using plat::TimeZone;

// Shorthand for a whole-second instant. Fields that form no real date make DateTime::Make throw.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime::Make(y, mo, d, h, mi, s); }

// Falls back to UTC after reporting a rejected rule, so the test goes on to its other checks
// instead of throwing on an empty optional.
TimeZone Zone(const std::string& rule) {
    auto zone = TimeZone::FromPosix(rule);
    EXPECT_TRUE(zone.has_value()) << rule;
    return zone.value_or(TimeZone::Utc());
}

TEST(WallClockDate, TicksMatchTheCalendar) {
    // Reference instants with well-known tick counts.
    EXPECT_EQ(At(1, 1, 1).ticks, 0);
    // A tick is 100 ns, counted from 1 January of year 1: 719,162 days of 864,000,000,000 ticks
    // each give this number.
    EXPECT_EQ(At(1970, 1, 1).ticks, 621'355'968'000'000'000);
    EXPECT_EQ(At(2000, 1, 1).ticks, 630'822'816'000'000'000);
    EXPECT_EQ(DateTime::Make(9999, 12, 31, 23, 59, 59, 9'999'999).ticks, DateTime::kMaxTicks);
    EXPECT_EQ(At(2000, 3, 1).DayNumber() - At(2000, 2, 28).DayNumber(), 2);  // 2000 is a leap year
    EXPECT_EQ(At(1900, 3, 1).DayNumber() - At(1900, 2, 28).DayNumber(), 1);  // 1900 is not

    struct Case {
        DateTime date;
        int weekday;
    };
    // Weekdays count from Sunday as 0: 29 March 2026 is a Sunday and 26 December 2026 a Saturday,
    // 6.
    for (const Case& c : std::vector<Case>{
             {At(1, 1, 1), 1}, {At(1970, 1, 1), 4}, {At(2024, 2, 29), 4}, {At(2026, 3, 29), 0}, {At(2026, 12, 26), 6}})
        EXPECT_EQ(c.date.DayOfWeek(), c.weekday) << c.date.ToIso();

    // Two seconds before the end of a leap day, with a fraction that uses all seven digits, so the
    // sums below cross a month's end and any lost tick shows.
    const DateTime t = DateTime::Make(2024, 2, 29, 23, 59, 58, 1234567);
    const DateFields f = t.Fields();
    EXPECT_EQ((std::vector<int>{f.year, f.month, f.day, f.hour, f.minute, f.second}),
              (std::vector<int>{2024, 2, 29, 23, 59, 58}));
    EXPECT_EQ(f.fraction, 1234567);
    EXPECT_EQ(t.Date(), At(2024, 2, 29));
    EXPECT_EQ(t.AddSeconds(2).Fields().month, 3);
    // 365 days after 29 February 2024 is 28 February 2025, so 366 days reach 1 March; the time of
    // day and the fraction stay as they were.
    EXPECT_EQ(t.AddDays(366), DateTime::Make(2025, 3, 1, 23, 59, 58, 1234567));
    EXPECT_EQ(At(2026, 1, 1).AddSeconds(-1.5), DateTime::Make(2025, 12, 31, 23, 59, 58, 5'000'000));
    // Saturates rather than wrapping into nonsense.
    EXPECT_EQ(At(1, 1, 1).AddSeconds(-10).ticks, 0);
    EXPECT_EQ(At(9999, 1, 1).AddDays(1000).ticks, DateTime::kMaxTicks);
    // FromFields answers bad fields with an empty result, while Make throws for them.
    EXPECT_FALSE(DateTime::FromFields({2026, 2, 29, 0, 0, 0, 0}));
    EXPECT_FALSE(DateTime::FromFields({2026, 4, 31, 0, 0, 0, 0}));
    EXPECT_FALSE(DateTime::FromFields({2026, 1, 1, 24, 0, 0, 0}));
    EXPECT_THROW(DateTime::Make(2026, 13, 1), std::invalid_argument);
}

TEST(WallClockDate, IsoTextRoundTripsAndRejectsGarbage) {
    const DateTime t = DateTime::Make(2026, 12, 26, 4, 20, 36, 1234567);
    EXPECT_EQ(t.ToIso(), "2026-12-26T04:20:36.1234567");
    EXPECT_EQ(At(1, 1, 1).ToIso(), "0001-01-01T00:00:00.0000000");
    // Includes both ends of the range, the first and the last tick a DateTime can hold.
    for (const DateTime& d : {t, At(1, 1, 1), DateTime{DateTime::kMaxTicks}, At(2024, 2, 29, 12)})
        EXPECT_EQ(DateTime::ParseIso(d.ToIso()), d) << d.ToIso();

    struct Good {
        const char* text;
        DateTime expected;
    };
    // The fraction and the closing Z are both optional. Fraction digits count from the left, so
    // ".5" is 5,000,000 ticks and ".0000001" is one.
    for (const Good& g :
         std::vector<Good>{{"2026-12-26T04:20:36", At(2026, 12, 26, 4, 20, 36)},
                           {"2026-12-26T04:20:36Z", At(2026, 12, 26, 4, 20, 36)},
                           {"2026-12-26T04:20:36.5", DateTime::Make(2026, 12, 26, 4, 20, 36, 5'000'000)},
                           {"2026-12-26T04:20:36.0000001Z", DateTime::Make(2026, 12, 26, 4, 20, 36, 1)}})
        EXPECT_EQ(DateTime::ParseIso(g.text), g.expected) << g.text;

    // Fields have a fixed width and take digits only, so "+026" fails although it is four
    // characters long. The text must be used up to its end, a point needs one to seven digits
    // after it, and neither a second of 60 nor a numeric offset is accepted.
    for (const char* bad : {"",
                            "garbage",
                            "2026-12-26",
                            "2026-12-26 04:20:36",
                            "2026/12/26T04:20:36",
                            "2026-13-01T00:00:00",
                            "2026-02-29T00:00:00",
                            "0000-01-01T00:00:00",
                            "2026-01-01T24:00:00",
                            "2026-01-01T23:60:00",
                            "2026-01-01T23:59:60",
                            "2026-01-01T00:00:00.",
                            "2026-01-01T00:00:00.12345678",
                            "2026-01-01T00:00:00+01:00",
                            "2026-01-01T00:00:00ZZ",
                            " 2026-01-01T00:00:00",
                            "2026-01-01T00:00:00 ",
                            "+026-01-01T00:00:00",
                            "2026-1-01T00:00:00",
                            "2026-01-01T0a:00:00",
                            "-1"})
        EXPECT_FALSE(DateTime::ParseIso(bad)) << '"' << bad << '"';
}

// The offset is what is added to UTC to get local time, so its sign is opposite to the rule's:
// "CET-1" means +60 minutes.
struct OffsetCase {
    const char* rule;
    DateTime utc;
    int offsetMinutes;
};

TEST(WallClockZone, OffsetsChangeAtTheRuleInstants) {
    const int64_t justBefore = -1;  // one tick
    // Pairs one tick apart pin each change to its exact instant, which already belongs to the new
    // offset. A rule's time is local, in the offset in force before the change, and is 02:00 if
    // not given: US summer time starts at 02:00 - (-5 h) = 07:00 UTC and ends at 02:00 - (-4 h) =
    // 06:00 UTC. In Sydney, 02:00 at +10 h on 4 October is 16:00 UTC on the 3rd.
    const std::vector<OffsetCase> cases = {
        // Central Europe: summer time from the last Sunday of March 01:00 UTC to the last Sunday of
        // October 01:00 UTC.
        {"CET-1CEST,M3.5.0,M10.5.0/3", At(2026, 3, 29, 1).AddTicks(justBefore), 60},
        {"CET-1CEST,M3.5.0,M10.5.0/3", At(2026, 3, 29, 1), 120},
        {"CET-1CEST,M3.5.0,M10.5.0/3", At(2026, 10, 25, 1).AddTicks(justBefore), 120},
        {"CET-1CEST,M3.5.0,M10.5.0/3", At(2026, 10, 25, 1), 60},
        {"CET-1CEST,M3.5.0,M10.5.0/3", At(2026, 1, 1), 60},
        // US Eastern, second Sunday of March to the first Sunday of November at 02:00 local.
        {"EST5EDT,M3.2.0,M11.1.0", At(2026, 3, 8, 7).AddTicks(justBefore), -300},
        {"EST5EDT,M3.2.0,M11.1.0", At(2026, 3, 8, 7), -240},
        {"EST5EDT,M3.2.0,M11.1.0", At(2026, 11, 1, 6).AddTicks(justBefore), -240},
        {"EST5EDT,M3.2.0,M11.1.0", At(2026, 11, 1, 6), -300},
        {"EST5EDT", At(2026, 7, 1), -240},  // no rules given: the same US dates
        // Sydney: summer across the new year, from the first Sunday of October to that of April.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", At(2026, 1, 15), 660},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", At(2026, 4, 4, 16).AddTicks(justBefore), 660},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", At(2026, 4, 4, 16), 600},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", At(2026, 7, 1), 600},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", At(2026, 10, 3, 16).AddTicks(justBefore), 600},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", At(2026, 10, 3, 16), 660},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", At(2026, 12, 31, 23), 660},
        // Day-of-year rules: J60 is 1 March even in a leap year; 59 (zero-based) is 29 February.
        {"AAA0BBB,J60/0,J300", At(2024, 2, 29, 23, 59, 59), 0},
        {"AAA0BBB,J60/0,J300", At(2024, 3, 1), 60},
        {"AAA0BBB,59/0,300", At(2024, 2, 29), 60},
        {"AAA0BBB,59/0,300", At(2024, 2, 28, 23, 59, 59), 0},
        // Daylight time all year: the end at 25:00 of the last day meets the next start.
        {"EST5EDT,0/0,J365/25", At(2026, 1, 1, 5), -240},
        {"EST5EDT,0/0,J365/25", At(2026, 12, 31, 23), -240},
        // Fixed offsets, quoted names, minutes.
        {"UTC0", At(2026, 6, 1), 0},
        {"<+0330>-3:30", At(2026, 6, 1), 210},
        {"<-03>3", At(2026, 6, 1), -180},
        {"NST3:30NDT,M3.2.0,M11.1.0", At(2026, 1, 1), -210},
    };
    for (const OffsetCase& c : cases) {
        const TimeZone zone = Zone(c.rule);
        EXPECT_EQ(zone.OffsetAtUtc(c.utc.ticks), c.offsetMinutes * kTicksPerMinute)
            << c.rule << " at " << c.utc.ToIso();
        // ToLocal has to agree with the offset that was just checked.
        EXPECT_EQ(zone.ToLocal(c.utc), c.utc.AddTicks(c.offsetMinutes * kTicksPerMinute));
    }
}

// The opposite direction, from local time to UTC, where a local time may occur twice or not at
// all.
struct LocalCase {
    const char* what;
    const char* rule;
    DateTime local;
    DateTime utc;
};

TEST(WallClockZone, LocalTimesAroundTheChanges) {
    const char* cet = "CET-1CEST,M3.5.0,M10.5.0/3";
    const char* sydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";
    // On 29 March 02:30 does not exist; taking the earlier offset of +1 h gives 01:30 UTC. On 25
    // October 02:30 happens twice, at 00:30 and at 01:30 UTC, and the standard one, 01:30, is
    // chosen. Sydney follows the same two rules with its seasons reversed.
    const std::vector<LocalCase> cases = {
        {"north, before the jump", cet, At(2026, 3, 29, 1, 59, 59), At(2026, 3, 29, 0, 59, 59)},
        {"north, skipped hour takes the offset before", cet, At(2026, 3, 29, 2, 30), At(2026, 3, 29, 1, 30)},
        {"north, after the jump", cet, At(2026, 3, 29, 3), At(2026, 3, 29, 1)},
        {"north, last summer minute", cet, At(2026, 10, 25, 1, 59), At(2026, 10, 24, 23, 59)},
        {"north, repeated hour takes standard", cet, At(2026, 10, 25, 2, 30), At(2026, 10, 25, 1, 30)},
        {"north, repeated hour start", cet, At(2026, 10, 25, 2), At(2026, 10, 25, 1)},
        {"north, after the fall back", cet, At(2026, 10, 25, 3), At(2026, 10, 25, 2)},
        {"south, summer", sydney, At(2026, 1, 15, 12), At(2026, 1, 15, 1)},
        {"south, repeated hour takes standard", sydney, At(2026, 4, 5, 2, 30), At(2026, 4, 4, 16, 30)},
        {"south, before the repeat", sydney, At(2026, 4, 5, 1, 59), At(2026, 4, 4, 14, 59)},
        {"south, winter", sydney, At(2026, 7, 1, 10), At(2026, 7, 1)},
        {"south, skipped hour takes the offset before", sydney, At(2026, 10, 4, 2, 30), At(2026, 10, 3, 16, 30)},
        {"south, after the jump", sydney, At(2026, 10, 4, 3), At(2026, 10, 3, 16)},
        {"fixed", "<+0330>-3:30", At(2026, 6, 1, 3, 30), At(2026, 6, 1)},
    };
    for (const LocalCase& c : cases) {
        const TimeZone zone = Zone(c.rule);
        EXPECT_EQ(zone.ToUtc(c.local), c.utc) << c.what << ": " << zone.ToUtc(c.local).ToIso();
    }
    // A skipped local time comes back as the real time an hour later; every other one round trips.
    const TimeZone zone = Zone(cet);
    // 02:30 becomes 01:30 UTC, which is already summer time, so it reads back as 03:30.
    EXPECT_EQ(zone.ToLocal(zone.ToUtc(At(2026, 3, 29, 2, 30))), At(2026, 3, 29, 3, 30));
    // Walks three hours to either side of the autumn change in quarter hours. UTC times in the
    // hour before it show a local time that comes round again, and since ToUtc picks the standard
    // reading they return one hour later: at -30, 00:30 UTC shows as 02:30 and comes back as 01:30
    // UTC.
    for (int minutes = -180; minutes <= 180; minutes += 15) {
        const DateTime utc = At(2026, 10, 25, 1).AddSeconds(minutes * 60.0);
        EXPECT_EQ(zone.ToUtc(zone.ToLocal(utc)).ticks,
                  minutes >= -60 && minutes < 0 ? utc.ticks + kTicksPerHour : utc.ticks)
            << minutes;
    }
}

TEST(WallClockZone, RejectsMalformedRules) {
    // Covers names under three letters or with an open quote, a missing offset or end rule, text
    // left over, and numbers just out of range: week 6, weekday 7, J0 where J counts from 1, day
    // 366 where the plain form ends at 365, and hour 168 where 167 is the last.
    for (const char* bad :
         {"", "CET", "CE-1", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0", "CET-1CEST,M3.6.0,M10.5.0",
          "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,J0,J100", "CET-1CEST,366,J100", "CET-1CEST,M3.5.0,M10.5.0/168",
          "CET-25", "CET-1:60", "<+03", "<+0>-3", ":Europe/Paris", "Europe/Paris", "CET-1CEST,M3.5.0,M10.5.0/3x",
          "CET-1 CEST", "CET-1CEST,"})
        EXPECT_FALSE(TimeZone::FromPosix(bad)) << '"' << bad << '"';

    const TimeZone cet = Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(cet.StandardName(), "CET");
    EXPECT_EQ(cet.DaylightName(), "CEST");
    // Positive, although the rule writes the offset as -1.
    EXPECT_EQ(cet.StandardOffset(), kTicksPerHour);
}

TEST(WallClockZone, SystemZoneFollowsTzOrFallsBackToUtc) {
    // getenv's pointer may not survive the setenv below, so the value is copied first. The
    // optional keeps an unset TZ apart from an empty one.
    const char* old = std::getenv("TZ");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    EXPECT_EQ(TimeZone::System().OffsetAtUtc(At(2026, 1, 1).ticks), -5 * kTicksPerHour);
    // A zone's name is not a rule, so the result is UTC's 0 and not New York's -5 hours.
    setenv("TZ", ":America/New_York", 1);
    EXPECT_EQ(TimeZone::System().OffsetAtUtc(At(2026, 1, 1).ticks), 0);
    unsetenv("TZ");
    EXPECT_EQ(TimeZone::System().StandardName(), "UTC");
    // If TZ was not set before, the unsetenv above has already left it as it was.
    if (saved) setenv("TZ", saved->c_str(), 1);
}

TEST(WallClockFake, SixtyFramesASecondWithoutDrift) {
    const DateTime start = At(2026, 12, 26, 4, 20, 36);
    FakeClock clock(start, TimeZone::Fixed(120, "EET"));
    int64_t previous = start.ticks;
    // A frame is 10,000,000 / 60 = 166,666.67 ticks, so steps must alternate between the two whole
    // numbers around it. Rounding every frame to 166,667 would gain 20 ticks a second, which the
    // check at each sixtieth frame catches.
    for (int64_t frame = 1; frame <= 1'000'000; ++frame) {
        clock.OnFrame();
        const int64_t now = clock.NowUtc().ticks;
        const int64_t step = now - previous;
        // A plain test with FAIL stops at the first bad frame instead of reporting up to a million
        // of them.
        if (step != 166'666 && step != 166'667) FAIL() << "frame " << frame << " moved " << step;
        if (frame % 60 == 0 && now != start.ticks + frame / 60 * kTicksPerSecond)
            FAIL() << "frame " << frame << " is off a whole second";
        previous = now;
    }
    // The integer division drops the last part tick, so the clock must round its total down, here
    // to 166,666,666,666.
    EXPECT_EQ(clock.NowUtc().ticks - start.ticks, 1'000'000LL * kTicksPerSecond / 60);
    EXPECT_EQ(clock.NowLocal(), clock.NowUtc().AddTicks(2 * kTicksPerHour));
}

TEST(WallClockFake, FreezeAndMovingByHand) {
    // Half an hour before summer time starts at 01:00 UTC, so the moves below cross the change in
    // both directions.
    const DateTime start = At(2026, 3, 29, 0, 30);
    FakeClock clock(start, Zone("CET-1CEST,M3.5.0,M10.5.0/3"));
    // Half a second of frames, 5,000,000 ticks.
    for (int i = 0; i < 30; ++i) clock.OnFrame();
    EXPECT_EQ(clock.NowUtc(), start.AddTicks(5'000'000));

    clock.Freeze(true);
    for (int i = 0; i < 120; ++i) clock.OnFrame();
    EXPECT_EQ(clock.NowUtc(), start.AddTicks(5'000'000));
    clock.AdvanceSeconds(3600);  // moving by hand works while frozen too
    EXPECT_EQ(clock.NowUtc(), start.AddSeconds(3600.5));
    // 01:30:00.5 UTC is past the change, so the offset is now two hours.
    EXPECT_EQ(clock.NowLocal(), At(2026, 3, 29, 3, 30).AddTicks(5'000'000));  // now in summer time

    clock.Freeze(false);
    for (int i = 0; i < 30; ++i) clock.OnFrame();
    clock.AdvanceTicks(-2 * kTicksPerHour);  // back over the change
    // 0.5 + 3600 + 0.5 - 7200 = -3599 seconds from the start, or 23:30:01 UTC on 28 March, where
    // the offset is one hour again.
    EXPECT_EQ(clock.NowUtc(), start.AddSeconds(-3599));
    EXPECT_EQ(clock.NowLocal(), At(2026, 3, 29, 0, 30, 1));
    // Only the 30 frames before the freeze and the 30 after it count; the 120 frozen ones and the
    // moves by hand do not.
    EXPECT_EQ(clock.Frames(), 60);
    EXPECT_EQ(clock.LocalToUtc(clock.NowLocal()), clock.NowUtc());
}

TEST(WallClockSystem, ReadsTheDeviceClock) {
    const plat::SystemClock clock(TimeZone::Fixed(-90, "X"));
    const DateTime now = clock.NowUtc();
    // Wide bounds that still catch a wrong starting year or a wrong tick unit.
    EXPECT_GT(now, At(2024, 1, 1));
    EXPECT_LT(now, At(2200, 1, 1));
    // The zone is 90 minutes behind UTC, so adding them turns local time back into UTC. NowLocal
    // reads the clock after now was taken, so the difference can be zero or negative; the order of
    // the two reads matters.
    EXPECT_LE(now.ticks - clock.NowLocal().AddTicks(90 * kTicksPerMinute).ticks, 0);
}

}  // namespace

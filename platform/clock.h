#pragma once
// The wall clock: dates as 100-ns ticks, time zones with POSIX rules, the system clock and a fake one.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace plat {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// The broken-down fields of a date and time of day.
struct DateFields {
    int year = 1, month = 1, day = 1;      // 1..9999, 1..12, 1..31
    int hour = 0, minute = 0, second = 0;  // 0..23, 0..59, 0..59
    int64_t fraction = 0;                  // ticks within the second, 0..9'999'999
};

// A date and time of day: 100-ns ticks since 0001-01-01 00:00 (proleptic Gregorian). Whether it is
// local or UTC is up to the holder. Arithmetic saturates at 0001-01-01 and the last tick of 9999.
struct DateTime {
    int64_t ticks = 0;

    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    // The instant of valid fields; nullopt for anything out of range (13th month, 30 February, 24:00).
    static std::optional<DateTime> FromFields(const DateFields& f);
    // For fields known to be valid (constants); throws std::invalid_argument otherwise.
    static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int64_t fractionTicks = 0);

    DateFields Fields() const;
    int64_t DayNumber() const { return ticks / kTicksPerDay; }        // whole days since 0001-01-01
    int DayOfWeek() const;                                            // 0 = Sunday .. 6 = Saturday
    DateTime Date() const { return {ticks - ticks % kTicksPerDay}; }  // midnight of the same day
    int64_t TimeOfDay() const { return ticks % kTicksPerDay; }

    DateTime AddTicks(int64_t delta) const;
    DateTime AddSeconds(double seconds) const;  // rounded to the nearest tick
    DateTime AddDays(int64_t days) const;

    // The invariant text form "YYYY-MM-DDTHH:MM:SS.fffffff", whatever the device's language.
    std::string ToIso() const;
    // Reads what ToIso writes, also with a fraction of 1 to 7 digits or none ("2026-12-26T04:20:36")
    // and with an optional trailing 'Z'. Anything else, or a field out of range, gives nullopt.
    static std::optional<DateTime> ParseIso(std::string_view text);

    auto operator<=>(const DateTime&) const = default;
};

// How a place converts between UTC and local time: a fixed offset or a POSIX TZ rule with
// daylight saving time. Offsets are local minus UTC, in ticks (east of Greenwich is positive).
class TimeZone {
public:
    static TimeZone Utc();
    static TimeZone Fixed(int offsetMinutes, std::string name);
    // A POSIX TZ rule string: "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "UTC0",
    // "<+0330>-3:30". Note that POSIX offsets count west of Greenwich as positive. Start and end
    // rules may be Mm.w.d, Jn or n with an optional /time (default 02:00); a daylight name without
    // rules takes ",M3.2.0,M11.1.0". Anything that does not parse gives nullopt.
    static std::optional<TimeZone> FromPosix(const std::string& rule);
    // The zone of the TZ environment variable if it parses as a POSIX rule, else UTC.
    static TimeZone System();

    int64_t OffsetAtUtc(int64_t utcTicks) const;
    bool IsDaylightAtUtc(int64_t utcTicks) const;
    DateTime ToLocal(DateTime utc) const;
    // A local time that occurs twice (clocks going back) takes standard time; one that is skipped
    // (clocks going forward) takes the offset in force before the jump.
    DateTime ToUtc(DateTime local) const;

    int64_t StandardOffset() const { return stdOffset_; }
    const std::string& StandardName() const { return stdName_; }
    const std::string& DaylightName() const { return dstName_; }  // empty without daylight time
    bool HasDaylight() const { return hasDst_; }

private:
    // The day a change happens: Mm.w.d, Jn (1..365, never 29 February) or n (0..365).
    struct Rule {
        enum class Kind { MonthWeekDay, JulianNoLeap, ZeroBasedDay } kind = Kind::MonthWeekDay;
        int month = 0, week = 0, weekday = 0, day = 0;
        int64_t time = 2 * kTicksPerHour;  // local wall time of the change on that day
    };
    static int64_t ChangeLocalTicks(const Rule& rule, int64_t year);
    friend struct PosixParser;

    std::string stdName_ = "UTC";
    std::string dstName_;
    int64_t stdOffset_ = 0;
    int64_t dstOffset_ = 0;
    bool hasDst_ = false;
    Rule start_, end_;  // start in standard local time, end in daylight local time
};

// Now, as UTC and as local time through the zone's rules for that instant.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime NowUtc() const = 0;
    virtual const TimeZone& Zone() const = 0;
    // Called by the running game at the start of every frame.
    virtual void OnFrame() {}

    DateTime NowLocal() const { return Zone().ToLocal(NowUtc()); }
    DateTime LocalToUtc(DateTime local) const { return Zone().ToUtc(local); }
    DateTime UtcToLocal(DateTime utc) const { return Zone().ToLocal(utc); }
};

// The device's clock (std::chrono::system_clock) in the given zone.
class SystemClock final : public WallClock {
public:
    explicit SystemClock(TimeZone zone = TimeZone::System()) : zone_(std::move(zone)) {}
    DateTime NowUtc() const override;
    const TimeZone& Zone() const override { return zone_; }

private:
    TimeZone zone_;
};

// A clock for tests: starts at a chosen instant and zone and moves exactly 1/60 s per frame
// unless frozen; moving it by hand adds to that.
class FakeClock final : public WallClock {
public:
    explicit FakeClock(DateTime startUtc, TimeZone zone = TimeZone::Utc()) : start_(startUtc), zone_(std::move(zone)) {}
    DateTime NowUtc() const override;
    const TimeZone& Zone() const override { return zone_; }
    void OnFrame() override;

    void Freeze(bool frozen) { frozen_ = frozen; }
    bool Frozen() const { return frozen_; }
    void AdvanceTicks(int64_t ticks);
    void AdvanceSeconds(double seconds);  // negative moves the clock back
    void SetZone(TimeZone zone) { zone_ = std::move(zone); }
    int64_t Frames() const { return frames_; }  // frames counted while not frozen

private:
    DateTime start_;
    TimeZone zone_;
    int64_t frames_ = 0;
    int64_t manual_ = 0;
    bool frozen_ = false;
};

}  // namespace plat

/*
 * Provides calendar time as ticks, ten million to the second, counted from 0001-01-01, with ISO
 * text, time zones and two clocks. Dates pass through day counts: DaysFromCivil and CivilFromDays
 * are inverses, and both DateTime and the daylight rules build on them. Arithmetic saturates at
 * the ends of the range instead of overflowing. A TimeZone is read from a POSIX rule string and
 * works out its yearly changes on demand. SystemClock reads the machine's time, while FakeClock
 * derives it from counted frames plus manual shifts.
 */
#include "platform/clock.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace plat {

namespace {

constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00

// Rounds toward minus infinity where plain division rounds toward zero: -1 over 7 gives -1, not 0.
// Instants before day 0 thus still fall on the right day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int DaysInMonth(int64_t y, int m) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; FromFields checks it before calling.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 0001-01-01 of a proleptic Gregorian date (any year, month 1..12).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before. For 0001-01-01 that gives year 0 and day of year 306, and the final
    // subtraction of 306 makes it day 0.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;
}

struct Civil {
    int64_t year;
    int month, day;
};

Civil CivilFromDays(int64_t days) {
    const int64_t z = days + 306;  // days since 0000-03-01
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, which yields the year within the 400-year
    // era of 146097 days. Day 0 gives doe 306, year 0, day of year 306 and March-based month 10:
    // January 1, and the year is raised by one to 1.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

DateTime Saturate(int64_t ticks) { return {std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks)}; }

int64_t SecondsToTicks(double seconds) {
    // Infinity and NaN count as no time at all. Other values are clamped before rounding, so the
    // result fits in 64 bits.
    if (!std::isfinite(seconds)) return 0;
    constexpr double kLimit = static_cast<double>(DateTime::kMaxTicks) / kTicksPerSecond;
    return std::llround(std::clamp(seconds, -kLimit, kLimit) * kTicksPerSecond);
}

}  // namespace

// --- DateTime ---

std::optional<DateTime> DateTime::FromFields(const DateFields& f) {
    // The month is checked before the day, because DaysInMonth needs a valid one. Second 60 is
    // refused, so leap seconds have no representation.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12) return std::nullopt;
    if (f.day < 1 || f.day > DaysInMonth(f.year, f.month)) return std::nullopt;
    if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59)
        return std::nullopt;
    if (f.fraction < 0 || f.fraction >= kTicksPerSecond) return std::nullopt;
    return DateTime{DaysFromCivil(f.year, f.month, f.day) * kTicksPerDay + f.hour * kTicksPerHour +
                    f.minute * kTicksPerMinute + f.second * kTicksPerSecond + f.fraction};
}

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second, int64_t fractionTicks) {
    auto dt = FromFields({year, month, day, hour, minute, second, fractionTicks});
    if (!dt) throw std::invalid_argument("date or time out of range");
    return *dt;
}

DateFields DateTime::Fields() const {
    const Civil c = CivilFromDays(FloorDiv(ticks, kTicksPerDay));
    // Taking off the floored day leaves a time of day that is not negative even when ticks is.
    const int64_t t = ticks - FloorDiv(ticks, kTicksPerDay) * kTicksPerDay;
    return {static_cast<int>(c.year),
            c.month,
            c.day,
            static_cast<int>(t / kTicksPerHour),
            static_cast<int>(t / kTicksPerMinute % 60),
            static_cast<int>(t / kTicksPerSecond % 60),
            t % kTicksPerSecond};
}

int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((FloorDiv(ticks, kTicksPerDay) % 7 + 8) % 7);
}

DateTime DateTime::AddTicks(int64_t delta) const {
    // With base inside the range, both tests compare delta with the room left before adding, so
    // the sum cannot overflow.
    const int64_t base = std::clamp<int64_t>(ticks, 0, kMaxTicks);
    if (delta > kMaxTicks - base) return {kMaxTicks};
    if (delta < -base) return {0};
    return {base + delta};
}

DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(SecondsToTicks(seconds)); }

DateTime DateTime::AddDays(int64_t days) const {
    // One day more than the whole range: enough to reach either end from anywhere, yet small
    // enough that the product fits in 64 bits.
    constexpr int64_t kLimit = kMaxTicks / kTicksPerDay + 1;
    return AddTicks(std::clamp(days, -kLimit, kLimit) * kTicksPerDay);
}

std::string DateTime::ToIso() const {
    const DateFields f = Fields();
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", f.year, f.month, f.day, f.hour, f.minute,
                  f.second, static_cast<long long>(f.fraction));
    return text;
}

// Accepts what ToIso writes, also with a fraction of one to seven digits, without a fraction, or
// with a closing Z. The Z is only skipped and shifts nothing. Any other text gives nullopt, as do
// impossible dates such as February 30, which FromFields turns down.
std::optional<DateTime> DateTime::ParseIso(std::string_view s) {
    auto digits = [&](size_t pos, size_t count, int& out) {
        if (pos + count > s.size()) return false;
        out = 0;
        for (size_t i = pos; i < pos + count; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    DateFields f;
    // The separators are indexed directly below, so the fixed part must be there in full.
    if (s.size() < 19) return std::nullopt;
    if (!digits(0, 4, f.year) || s[4] != '-' || !digits(5, 2, f.month) || s[7] != '-' || !digits(8, 2, f.day) ||
        s[10] != 'T' || !digits(11, 2, f.hour) || s[13] != ':' || !digits(14, 2, f.minute) || s[16] != ':' ||
        !digits(17, 2, f.second))
        return std::nullopt;
    size_t pos = 19;
    if (pos < s.size() && s[pos] == '.') {
        size_t count = 0;
        ++pos;
        while (pos + count < s.size() && count < 8 && s[pos + count] >= '0' && s[pos + count] <= '9') ++count;
        // The scan goes on to an eighth digit so that a fraction finer than a tick is refused, not
        // cut short.
        if (count < 1 || count > 7) return std::nullopt;
        int value = 0;
        digits(pos, count, value);
        f.fraction = value;
        // Pads to seven digits: ".5" becomes 5,000,000 ticks.
        for (size_t i = count; i < 7; ++i) f.fraction *= 10;
        pos += count;
    }
    if (pos < s.size() && s[pos] == 'Z') ++pos;
    if (pos != s.size()) return std::nullopt;
    return FromFields(f);
}

// --- TimeZone ---

// Reads POSIX TZ strings: std offset [dst [offset] [,start[/time],end[/time]]].
struct PosixParser {
    // A view into the caller's string, which must outlive the parser. There is no stepping back:
    // after a failed read i may have moved, so the whole parse has to be given up.
    std::string_view s;
    size_t i = 0;

    bool End() const { return i >= s.size(); }
    bool Eat(char c) {
        if (End() || s[i] != c) return false;
        ++i;
        return true;
    }

    // Takes at most maxDigits and leaves further digits for the next read, which then fails: a
    // week of "12" reads 1 and stops at the missing dot.
    bool Number(size_t maxDigits, int& out) {
        size_t n = 0;
        out = 0;
        while (!End() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
            out = out * 10 + (s[i++] - '0');
            ++n;
        }
        return n > 0;
    }

    // "CET", or "<+0330>" quoted; at least three characters either way.
    bool Name(std::string& out) {
        const bool quoted = Eat('<');
        const size_t begin = i;
        auto allowed = [&](char c) {
            const auto u = static_cast<unsigned char>(c);
            return quoted ? (std::isalnum(u) || c == '+' || c == '-') : std::isalpha(u) != 0;
        };
        while (!End() && allowed(s[i])) ++i;
        out = std::string(s.substr(begin, i - begin));
        if (quoted && !Eat('>')) return false;
        return out.size() >= 3;
    }

    // [+-]hh[:mm[:ss]] as ticks.
    bool Hms(int maxHours, int64_t& out) {
        int64_t sign = 1;
        if (Eat('-'))
            sign = -1;
        else
            Eat('+');
        // Minutes and seconds take the sign of the whole: "-5:30" is minus five and a half hours,
        // not -5 hours plus 30 minutes.
        int h = 0, m = 0, sec = 0;
        if (!Number(3, h) || h > maxHours) return false;
        if (Eat(':')) {
            if (!Number(2, m) || m > 59) return false;
            if (Eat(':') && (!Number(2, sec) || sec > 59)) return false;
        }
        out = sign * (h * kTicksPerHour + m * kTicksPerMinute + sec * kTicksPerSecond);
        return true;
    }

    // Reads one yearly change in one of three forms: "M3.2.0" is the second Sunday of March, "J60"
    // a day from 1 to 365 that leaves out February 29, and a bare number a day from 0 that counts
    // it.
    bool Change(TimeZone::Rule& r) {
        using Kind = TimeZone::Rule::Kind;
        if (Eat('M')) {
            r.kind = Kind::MonthWeekDay;
            if (!Number(2, r.month) || r.month < 1 || r.month > 12 || !Eat('.')) return false;
            if (!Number(1, r.week) || r.week < 1 || r.week > 5 || !Eat('.')) return false;
            if (!Number(1, r.weekday) || r.weekday > 6) return false;
        } else if (Eat('J')) {
            r.kind = Kind::JulianNoLeap;
            if (!Number(3, r.day) || r.day < 1 || r.day > 365) return false;
        } else {
            r.kind = Kind::ZeroBasedDay;
            if (!Number(3, r.day) || r.day > 365) return false;
        }
        // Two in the morning applies unless a slash gives another time, which may reach up to 167
        // hours either way and so fall on another day.
        r.time = 2 * kTicksPerHour;
        return !Eat('/') || Hms(167, r.time);
    }
};

TimeZone TimeZone::Utc() { return Fixed(0, "UTC"); }

TimeZone TimeZone::Fixed(int offsetMinutes, std::string name) {
    TimeZone z;
    z.stdName_ = std::move(name);
    z.stdOffset_ = z.dstOffset_ = offsetMinutes * kTicksPerMinute;
    return z;
}

std::optional<TimeZone> TimeZone::FromPosix(const std::string& rule) {
    PosixParser p{rule};
    TimeZone z;
    int64_t west = 0;
    if (!p.Name(z.stdName_) || !p.Hms(24, west)) return std::nullopt;
    // POSIX offsets count hours west of Greenwich, the stored ones are added to UTC. "EST5EDT"
    // thus gives -5 hours, and -4 in daylight time, which is one hour ahead unless an offset
    // follows its name.
    z.stdOffset_ = z.dstOffset_ = -west;
    if (p.End()) return z;
    if (!p.Name(z.dstName_)) return std::nullopt;
    z.hasDst_ = true;
    z.dstOffset_ = z.stdOffset_ + kTicksPerHour;
    if (!p.End() && p.s[p.i] != ',') {
        if (!p.Hms(24, west)) return std::nullopt;
        z.dstOffset_ = -west;
    }
    if (p.End()) {
        // Without rules of its own, the zone changes on the second Sunday of March and the first
        // Sunday of November, at 02:00.
        z.start_ = {Rule::Kind::MonthWeekDay, 3, 2, 0, 0, 2 * kTicksPerHour};
        z.end_ = {Rule::Kind::MonthWeekDay, 11, 1, 0, 0, 2 * kTicksPerHour};
        return z;
    }
    if (!p.Eat(',') || !p.Change(z.start_) || !p.Eat(',') || !p.Change(z.end_) || !p.End()) return std::nullopt;
    return z;
}

TimeZone TimeZone::System() {
    // An unset TZ, or one that FromPosix cannot read, falls through to UTC.
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) {
        if (auto zone = FromPosix(tz)) return *zone;
    }
    return Utc();
}

int64_t TimeZone::ChangeLocalTicks(const Rule& r, int64_t year) {
    const int64_t jan1 = DaysFromCivil(year, 1, 1);
    int64_t days = 0;
    switch (r.kind) {
        case Rule::Kind::MonthWeekDay: {
            const int64_t first = DaysFromCivil(year, r.month, 1);
            const int firstWeekday = static_cast<int>((first % 7 + 8) % 7);
            // March 2024 begins on a Friday (5), so "M3.2.0" gives 2 + 7 = 9 days after the 1st,
            // March 10. Week 5 means the last one: "M10.5.0" in October 2024 gives 33, past the
            // month's end, and one week back is the 27th.
            int offset = (r.weekday - firstWeekday + 7) % 7 + (r.week - 1) * 7;
            if (offset >= DaysInMonth(year, r.month)) offset -= 7;
            days = first + offset;
            break;
        }
        // Day 60 is March 1 in every year, so from there on a leap year adds the day that was left
        // out.
        case Rule::Kind::JulianNoLeap: days = jan1 + r.day - 1 + (IsLeap(year) && r.day >= 60); break;
        case Rule::Kind::ZeroBasedDay: days = jan1 + r.day; break;
    }
    return days * kTicksPerDay + r.time;
}

bool TimeZone::IsDaylightAtUtc(int64_t utc) const {
    if (!hasDst_) return false;
    // The changes of the neighbouring years too, so rules with times past midnight or a southern
    // summer across the new year need no special case. The latest change at or before the instant
    // decides; at a tie the start wins, so a zone in daylight time all year stays there.
    const int64_t year = CivilFromDays(FloorDiv(utc + stdOffset_, kTicksPerDay)).year;
    bool daylight = false;
    int64_t latest = INT64_MIN;
    for (int64_t y = year - 1; y <= year + 1; ++y) {
        // Each change is written in the local time in force just before it, so the start uses the
        // standard offset and the end the daylight one. For "EST5EDT" 02:00 means 07:00 UTC in
        // March and 06:00 UTC in November.
        const int64_t start = ChangeLocalTicks(start_, y) - stdOffset_;
        const int64_t end = ChangeLocalTicks(end_, y) - dstOffset_;
        if (end <= utc && end > latest) latest = end, daylight = false;
        if (start <= utc && start >= latest) latest = start, daylight = true;
    }
    return daylight;
}

int64_t TimeZone::OffsetAtUtc(int64_t utc) const { return IsDaylightAtUtc(utc) ? dstOffset_ : stdOffset_; }

DateTime TimeZone::ToLocal(DateTime utc) const { return Saturate(utc.ticks + OffsetAtUtc(utc.ticks)); }

// Tries each offset and keeps the one that is in force at the resulting instant. An hour that
// occurs twice in autumn is read as standard time, because that offset is tried first.
DateTime TimeZone::ToUtc(DateTime local) const {
    const int64_t l = local.ticks;
    if (OffsetAtUtc(l - stdOffset_) == stdOffset_) return Saturate(l - stdOffset_);
    if (OffsetAtUtc(l - dstOffset_) == dstOffset_) return Saturate(l - dstOffset_);
    // Skipped by a jump forward: read with the larger offset, the instant lies before the jump.
    const int64_t before = OffsetAtUtc(l - std::max(stdOffset_, dstOffset_));
    // In "EST5EDT" 02:30 on 2024-03-10 does not exist. The larger offset, -4, leads to 06:30 UTC,
    // where -5 still holds, so the result is 07:30 UTC, or 03:30 daylight time.
    return Saturate(l - before);
}

// --- Clocks ---

DateTime SystemClock::NowUtc() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
    const auto since = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime{kUnixEpochTicks}.AddTicks(since.count());
}

// Four frames give 500,000 + 166,666 = 666,666 ticks, and sixty give exactly one second.
DateTime FakeClock::NowUtc() const {
    // frames x 10^7 / 60 without overflow or a running sum: 500000 ticks per 3 frames.
    const int64_t frameTicks = frames_ / 3 * 500'000 + frames_ % 3 * 500'000 / 3;
    return start_.AddTicks(frameTicks + manual_);
}

void FakeClock::OnFrame() {
    // Freezing stops only the frame count; the manual shifts below still move the clock.
    if (!frozen_) ++frames_;
}

void FakeClock::AdvanceTicks(int64_t ticks) {
    // Kept within the representable span so the sum can never overflow.
    const int64_t limit = DateTime::kMaxTicks;
    // A negative shift turns the clock back. The shifts are kept apart from the frames, and NowUtc
    // saturates their sum at the ends of the range.
    manual_ = std::clamp(manual_ + std::clamp(ticks, -limit, limit), -limit, limit);
}

void FakeClock::AdvanceSeconds(double seconds) { AdvanceTicks(SecondsToTicks(seconds)); }

}  // namespace plat

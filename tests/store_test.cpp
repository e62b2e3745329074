// The key-value store: values and defaults, deletion, flushed against unflushed writes across a killed
// process, and damaged save files.
#include "platform/store.h"
#include "tests/harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <variant>
#include <vector>

// POSIX leaves it to the program to declare this variable. StartWriter copies it so that the child
// keeps the test's environment.
extern char** environ;

namespace {

using plat::KeyValueStore;
using plat::Log;
using plat::LogType;
namespace fs = std::filesystem;

// Many keys per generation make a half-saved flush visible: some keys would then hold one number
// and the rest another.
constexpr int kGenerationKeys = 150;
// Set in a child started by the tests: "<mode> <ready fd> <store path>".
constexpr const char* kWriterEnv = "VANTARO_STORE_WRITER";

std::string GenerationKey(int i) { return "k" + std::to_string(i); }

// Floats are compared by their bits because NaN never equals itself and -0.0 equals 0.0, so ==
// would fail a right answer in one case and pass a wrong one in the other.
uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }
float FromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

// The child's side. "generations" writes and flushes generation after generation: every generation sets
// all its keys to its number, and the number itself is only known from the store. "unflushed" flushes
// some writes, makes more without flushing and waits to be killed.
[[noreturn]] void RunWriter(const std::string& job) {
    // Never outlive the test that started it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The order matters. If the parent died before prctl took effect, no death signal will come,
    // but the child has by then usually been handed to process 1, which this check catches.
    if (getppid() == 1) _exit(1);
    std::istringstream in(job);
    std::string mode, path;
    int readyFd = -1;
    in >> mode >> readyFd;
    // The path is read last and as the whole rest of the text, so a path with spaces stays in one
    // piece; std::ws drops the blank before it.
    std::getline(in >> std::ws, path);
    Log log;
    auto store = KeyValueStore::Open(path, log);
    const char ready = 'r';
    if (mode == "unflushed") {
        store->SetInt("kept", 1);
        store->SetString("name", "flushed");
        store->Flush();
        // The three changes left pending are of different kinds: an overwrite, a new key and a
        // deletion. Each must be undone by the kill.
        store->SetInt("kept", 2);
        store->SetInt("lost", 3);
        store->DeleteKey("name");
        // The byte goes out only after the pending changes are made, so the parent cannot kill the
        // writer too early. The loop around pause keeps it from ending, since an orderly close
        // would flush.
        if (write(readyFd, &ready, 1) != 1) _exit(2);
        for (;;) pause();
    }
    // Here readiness is reported before the first generation is written, so the kill may land
    // anywhere, even before anything was flushed.
    if (write(readyFd, &ready, 1) != 1) _exit(2);
    // A missing number reads as 0, so a new file starts at generation 1, while a file left by a
    // killed writer goes on from its last flushed number. The loop has no end of its own.
    for (int g = store->GetInt("generation") + 1;; ++g) {
        for (int i = 0; i < kGenerationKeys; ++i) store->SetInt(GenerationKey(i), g);
        store->SetString("tag", "generation " + std::to_string(g));
        store->SetFloat("half", static_cast<float>(g) * 0.5f);
        store->SetInt("generation", g);
        store->Flush();
    }
}

// The test binary started with the writer variable set becomes the writer before any test runs.
[[maybe_unused]] const bool kWriterHook = [] {
    // This runs while the program's globals are being set up, before main. RunWriter never
    // returns, so a child never gets as far as running tests.
    if (const char* job = std::getenv(kWriterEnv)) RunWriter(job);
    return true;
}();

// Starts this binary again as a writer; returns its pid once it reports ready, or -1.
pid_t StartWriter(const std::string& mode, const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    // Only the read end closes on exec. The write end stays open in the child under the same
    // number, which is why that number can be passed as text.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kWriterEnv) + "=" + mode + " " + std::to_string(fds[1]) + " " + path);
    std::vector<char*> envp;
    // These pointers refer into the strings of env, so env must not grow or change from here until
    // the spawn. The null pointer added afterwards ends the list.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "store-writer";
    char* argv[] = {name, nullptr};
    pid_t pid = -1;
    // posix_spawn returns its error as a number, so rc is 0 on success, and the pid is used only
    // in that case.
    const int rc = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data());
    // The parent must drop its own write end. Then a child that dies early closes the pipe's last
    // writer, and the read below returns 0 at once instead of the poll waiting out its 10 seconds.
    close(fds[1]);
    char ready = 0;
    pollfd wait{fds[0], POLLIN, 0};
    const bool ok = rc == 0 && poll(&wait, 1, 10000) == 1 && read(fds[0], &ready, 1) == 1;
    close(fds[0]);
    // A child that started but never reported is killed and also waited for, so no process is left
    // behind.
    if (rc == 0 && !ok) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return ok ? pid : -1;
}

// SIGKILL cannot be caught, so no destructor runs in the writer and nothing pending is flushed on
// the way out.
void KillWriter(pid_t pid) {
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Sending a signal to a child that has already exited but was not yet waited for still
    // succeeds, so only the wait status tells whether the writer was alive until the kill.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so the file is closed and its bytes are handed over by the end of
    // this statement.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(unsigned seed, size_t size) {
    // The standard fixes this generator's sequence for a given seed, so every run damages the file
    // with the same bytes.
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// A fresh directory per test, removed afterwards.
class StoreFile : public ::testing::Test {
protected:
    std::string Path() const { return temp_.File("save.db"); }
    std::unique_ptr<KeyValueStore> Open() { return KeyValueStore::Open(Path(), log_); }
    // Each call opens a separate view of the file, which lets a test compare what the open store
    // answers with what has been saved so far.
    std::unique_ptr<KeyValueStore> Flushed() { return KeyValueStore::OpenFlushedView(Path(), log_); }

    testkit::TempDir temp_;
    Log log_;
};

using StoreValues = StoreFile;
using StoreDurability = StoreFile;
using StoreDamagedFile = StoreFile;

using Value = std::variant<int, float, std::string>;
struct Entry {
    std::string key;
    Value value;
};

// Every type at its edges, each under a key that would break a store that pasted keys into its SQL.
const std::vector<Entry>& Entries() {
    // Strings with a NUL inside carry an explicit length, because a plain literal would end at the
    // first NUL: "a\0b" with length 3 would otherwise become "a" and clash with another entry.
    static const std::vector<Entry> entries = {
        {"", 17},
        {"plain", std::string("text")},
        {"it's", INT_MIN},
        {"\"quoted\"", INT_MAX},
        {"'; DROP TABLE kv; --", -1},
        {"100%", 0.1f},
        {"_", -0.0f},
        {"a", std::numeric_limits<float>::infinity()},
        {std::string("a\0b", 3), -std::numeric_limits<float>::infinity()},  // not the same key as "a"
        {"A", FromBits(0x7fc12345)},                                        // NaN with a payload
        {"ключ", FromBits(0xffa00001)},                                     // negative signalling NaN
        {"🐊 croc", FromBits(0x00000001)},                                   // smallest denormal
        {"line\nbreak", std::numeric_limits<float>::max()},
        {" spaced ", std::string()},
        {"?1", std::string("'; DELETE FROM kv; --")},
        {"unicode value", std::string("Крокодил 🐊 ü")},
        {"nul value", std::string("x\0y\0", 4)},
        {"long value", std::string(100000, 'z')},
    };
    return entries;
}

void Put(KeyValueStore& store, const Entry& entry) {
    // get_if gives null for the types the entry does not hold, so exactly one of the three setters
    // runs.
    if (const int* i = std::get_if<int>(&entry.value)) store.SetInt(entry.key, *i);
    if (const float* f = std::get_if<float>(&entry.value)) store.SetFloat(entry.key, *f);
    if (const std::string* s = std::get_if<std::string>(&entry.value)) store.SetString(entry.key, *s);
}

// Reads with a default unlike the value, so a default answer cannot pass for the value.
void ExpectHolds(const KeyValueStore& store, const Entry& entry) {
    SCOPED_TRACE("key \"" + entry.key + "\"");
    EXPECT_TRUE(store.HasKey(entry.key));
    if (const int* i = std::get_if<int>(&entry.value)) {
        // Flipping the lowest bit gives a different number without overflow: 17 becomes 16, and
        // INT_MAX, where adding 1 would overflow, becomes INT_MAX - 1.
        EXPECT_EQ(store.GetInt(entry.key, *i ^ 1), *i);
    }
    if (const float* f = std::get_if<float>(&entry.value)) {
        // The same flip on the float's bits: the smallest denormal, 0x00000001, gets a default of
        // 0.0.
        EXPECT_EQ(Bits(store.GetFloat(entry.key, FromBits(Bits(*f) ^ 1))), Bits(*f));
    }
    if (const std::string* s = std::get_if<std::string>(&entry.value)) {
        EXPECT_EQ(store.GetString(entry.key, *s + "?"), *s);
    }
}

TEST_F(StoreValues, EveryTypeAndKeyReadsBackExactlyAfterReopen) {
    {
        auto store = Open();
        for (const Entry& entry : Entries()) Put(*store, entry);
        for (const Entry& entry : Entries()) ExpectHolds(*store, entry);  // visible before any flush
    }
    // The first store was closed at the end of the block above, which saved its values, so these
    // answers come from the file.
    auto store = Open();
    for (const Entry& entry : Entries()) ExpectHolds(*store, entry);
    EXPECT_EQ(KeyValueStore::IntegrityCheck(Path()), "ok");
    EXPECT_EQ(log_.Count(LogType::Error) + log_.Count(LogType::Warning), 0u);
}

TEST(StoreDefaults, MissingKeysReadTheDefault) {
    Log log;
    auto store = KeyValueStore::InMemory(log);
    EXPECT_TRUE(store->Path().empty());
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", -5), -5);
    EXPECT_EQ(Bits(store->GetFloat("missing")), Bits(0.f));
    EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "none"), "none");
    // Asking for a missing key with a default must neither create the key nor leave anything to
    // flush.
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_FALSE(store->HasUnflushedChanges());
}

TEST_F(StoreValues, GetterOfAnotherTypeReadsTheDefault) {
    auto store = Open();
    store->SetInt("i", 5);
    store->SetFloat("f", 1.5f);
    store->SetString("s", "7");
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after reopen" : "before flush");
        if (reopened) {
            // The old store is closed first. Assigning the result of Open directly would open the
            // file while the old store still held its unsaved values.
            store.reset();
            store = Open();
        }
        EXPECT_EQ(store->GetFloat("i", -1.f), -1.f);
        EXPECT_EQ(store->GetString("i", "d"), "d");
        EXPECT_EQ(store->GetInt("f", -1), -1);
        EXPECT_EQ(store->GetString("f", "d"), "d");
        EXPECT_EQ(store->GetInt("s", -1), -1);
        EXPECT_EQ(store->GetFloat("s", -1.f), -1.f);
        // A getter of the wrong type answers with its default although the key is there, so HasKey
        // must not depend on the type.
        for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store->HasKey(key)) << key;
    }
    // A write of another type replaces the value and its type.
    store->SetString("i", "now text");
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i"), "now text");
}

TEST_F(StoreDurability, OnlyFlushedWritesAreInTheFile) {
    auto store = Open();
    EXPECT_FALSE(store->HasUnflushedChanges());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->HasUnflushedChanges());
    EXPECT_FALSE(Flushed()->HasKey("a"));
    store->Flush();
    EXPECT_FALSE(store->HasUnflushedChanges());
    EXPECT_EQ(Flushed()->GetInt("a"), 1);
    store->SetInt("a", 2);
    store->SetString("b", "later");
    EXPECT_EQ(store->GetInt("a"), 2);
    // The store and its file now disagree on purpose: the store answers 2, the file still 1.
    EXPECT_EQ(Flushed()->GetInt("a"), 1);
    EXPECT_FALSE(Flushed()->HasKey("b"));
    store.reset();  // an orderly close flushes
    auto flushed = Flushed();
    EXPECT_EQ(flushed->GetInt("a"), 2);
    EXPECT_EQ(flushed->GetString("b"), "later");
}

TEST_F(StoreDurability, DeletionsReachTheFileAtTheFlush) {
    auto store = Open();
    for (const char* key : {"a", "b", "c"}) store->SetInt(key, 1);
    store->Flush();

    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_TRUE(Flushed()->HasKey("a"));
    store->Flush();
    EXPECT_FALSE(Flushed()->HasKey("a"));
    EXPECT_TRUE(Flushed()->HasKey("b"));
    // This relies on the flush just above: with nothing pending, deleting a key that does not
    // exist must not count as a change.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasUnflushedChanges());

    store->DeleteAll();
    // The flush has to apply the clearing before this write. In the other order "d" would be wiped
    // along with the old keys.
    store->SetInt("d", 4);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(Flushed()->HasKey("b"));
    store->Flush();
    store.reset();
    store = Open();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt("d"), 4);

    // A DeleteAll that is never flushed leaves the file as it was.
    store->DeleteAll();
    // Both checks come before the test ends, because closing the store would flush the pending
    // DeleteAll.
    EXPECT_TRUE(store->HasUnflushedChanges());
    EXPECT_EQ(Flushed()->GetInt("d"), 4);
}

// Writes and deletions of keys between two flushes, interleaved every way: the file holds what the last
// of them left, and a key written after a flush is saved by the next one.
TEST_F(StoreDurability, TheFileHoldsWhatTheLastWriteOrDeletionOfEachKeyLeft) {
    // Longer than the small buffer common std::string implementations keep inside the object, so
    // its characters are allocated separately.
    const std::string heldLong = "a key long enough to keep its characters on the heap";
    auto store = Open();
    store->SetInt("kept", 1);
    store->SetInt(heldLong, 1);
    store->SetInt("deleted at last", 1);
    store->Flush();

    store->DeleteKey(heldLong);
    store->SetString(heldLong, "back again");  // deleted, then written
    store->SetInt("written, then deleted", 3);
    store->DeleteKey("written, then deleted");
    store->SetInt("written twice", 1);
    store->SetFloat("written twice", 2.5f);
    store->SetInt("deleted at last", 2);
    store->DeleteKey("deleted at last");  // written, then deleted, of a key the file holds
    // A key the file already holds is written, deleted and written again. The file must go from 1
    // straight to 7 at the flush, with the deletion in between leaving no trace.
    store->SetInt("kept", 1);
    store->DeleteKey("kept");
    store->SetInt("kept", 7);
    EXPECT_EQ(Flushed()->GetInt("kept"), 1);
    store->Flush();
    EXPECT_FALSE(store->HasUnflushedChanges());
    auto flushed = Flushed();
    EXPECT_EQ(flushed->GetInt("kept"), 7);
    EXPECT_EQ(flushed->GetString(heldLong), "back again");
    EXPECT_FALSE(flushed->HasKey("written, then deleted"));
    EXPECT_FALSE(flushed->HasKey("deleted at last"));
    EXPECT_EQ(flushed->GetFloat("written twice"), 2.5f);

    // The key already went through one flush, so this checks that the flush left it able to be
    // marked as changed again.
    store->SetString(heldLong, "and once more");
    EXPECT_TRUE(store->HasUnflushedChanges());
    store->Flush();
    EXPECT_EQ(Flushed()->GetString(heldLong), "and once more");
    EXPECT_EQ(Flushed()->GetInt("kept"), 7);
}

TEST_F(StoreDurability, KilledWriterLosesItsUnflushedWritesTogether) {
    const pid_t pid = StartWriter("unflushed", Path());
    ASSERT_GT(pid, 0) << "the writer did not start";
    KillWriter(pid);
    // The file is checked before the store opens it, because Open moves a damaged file aside and
    // starts a new one, which would hide the damage.
    EXPECT_EQ(KeyValueStore::IntegrityCheck(Path()), "ok");
    auto store = Open();
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_EQ(store->GetString("name"), "flushed");
    EXPECT_FALSE(store->HasKey("lost"));
}

void ExpectOneGeneration(const KeyValueStore& store, int generation) {
    for (int i = 0; i < kGenerationKeys; ++i) {
        const std::string key = GenerationKey(i);
        // Generation 0 means the kill came before the first flush, so no key of any generation may
        // be there.
        if (generation == 0) {
            EXPECT_FALSE(store.HasKey(key)) << key;
        } else {
            // Generations count up from 1, so the default of -1 cannot pass for one when a key is
            // missing.
            EXPECT_EQ(store.GetInt(key, -1), generation) << key;
        }
    }
    if (generation == 0) return;
    EXPECT_EQ(store.GetString("tag"), "generation " + std::to_string(generation));
    EXPECT_EQ(Bits(store.GetFloat("half")), Bits(static_cast<float>(generation) * 0.5f));
}

TEST_F(StoreDurability, KilledWriterLeavesOneWholeFlushedGeneration) {
    // A fixed seed repeats the same delays, from 0 to 20 milliseconds, but where in its work each
    // writer is struck still varies between runs.
    std::mt19937 rng(61107);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int last = 0;
    // All rounds share one file, so each writer takes up the generation the previous one left, and
    // the kills hit a store that has been interrupted before.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        const pid_t pid = StartWriter("generations", Path());
        ASSERT_GT(pid, 0) << "the writer did not start";
        usleep(static_cast<useconds_t>(delayUs(rng)));
        KillWriter(pid);
        ASSERT_EQ(KeyValueStore::IntegrityCheck(Path()), "ok");
        Log log;
        auto store = KeyValueStore::Open(Path(), log);
        // The text after << is evaluated only when the assertion fails, so front() is not called
        // on an empty log.
        ASSERT_EQ(log.Count(LogType::Error), 0u) << log.Lines().front().text;
        const int generation = store->GetInt("generation");
        ExpectOneGeneration(*store, generation);
        // An equal number is allowed, since a writer may be killed before it flushes anything new.
        // A smaller one would mean that saved data went missing.
        EXPECT_GE(generation, last) << "a flushed generation was lost";
        last = generation;
        if (HasFailure()) break;
    }
    // Without this the test would also pass if every writer died before its first flush, since a
    // store with no generation satisfies the checks above.
    EXPECT_GT(last, 0) << "no generation was ever flushed";
}

// The test compares the string from make with the one from read after the move, so both must
// describe the same thing: the file's bytes, or for a directory the content of the file within it.
struct Damage {
    const char* name;
    // Puts the damaged thing at path; returns what must survive under the new name.
    std::function<std::string(const fs::path& path)> make;
    // What stands under the new name now.
    std::function<std::string(const fs::path& aside)> read;
};

std::string TruncatedStore(const fs::path& path) {
    {
        Log log;
        auto store = KeyValueStore::Open(path.string(), log);
        // About 80000 bytes of values, so cutting the file in half removes real data and not just
        // unused space. The store is closed by the end of this block, before the size is taken.
        for (int i = 0; i < 400; ++i) store->SetString(GenerationKey(i), std::string(200, 'a' + i % 26));
    }
    fs::resize_file(path, fs::file_size(path) / 2);
    return ReadBytes(path);
}

// One case adds a trigger to this table and must be refused, while another test uses it unchanged
// and must be accepted, so the text has to agree with what the store takes as its own table.
constexpr const char* kStoreTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// A database file made by another program with the given schema and one row; returns its bytes.
std::string SqliteFile(const fs::path& path, const std::string& schema) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // sqlite3_exec runs all the statements in the string, so a schema may hold several, such as a
    // table, a view and a trigger, before the row is inserted.
    EXPECT_EQ(sqlite3_exec(db, (schema + "; INSERT INTO kv (key, type, value) VALUES ('PowerAmount', 0, 7)").c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    // The database is closed before its bytes are read, so the returned string is the finished
    // file.
    sqlite3_close(db);
    return ReadBytes(path);
}

// A file of the store's own shape but not its table: every write to it would fail or vanish.
std::function<std::string(const fs::path&)> ForeignSchema(std::string schema) {
    // The schema is captured by value because the returned function is called long after this
    // parameter is gone.
    return [schema](const fs::path& p) { return SqliteFile(p, schema); };
}

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"random bytes",
         [](const fs::path& p) {
             WriteBytes(p, RandomBytes(7, 10000));
             return ReadBytes(p);
         },
         ReadBytes},
        {"store header over random bytes",
         [](const fs::path& p) {
             // Fifteen characters and a NUL make up the 16 bytes, and the explicit length keeps
             // that NUL. The file therefore starts like a real database and shows its damage only
             // further in.
             WriteBytes(p, std::string("SQLite format 3\0", 16) + RandomBytes(8, 8192));
             return ReadBytes(p);
         },
         ReadBytes},
        {"truncated store", TruncatedStore, ReadBytes},
        {"kv with another column that cannot be null",
         ForeignSchema("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, "
                       "extra NOT NULL DEFAULT 0) WITHOUT ROWID"),
         ReadBytes},
        {"kv without a primary key", ForeignSchema("CREATE TABLE kv (key TEXT NOT NULL, type INTEGER NOT NULL, value)"),
         ReadBytes},
        {"kv with a trigger that drops writes",
         ForeignSchema(std::string(kStoreTable) +
                       "; CREATE TRIGGER drop_all AFTER INSERT ON kv BEGIN DELETE FROM kv; END"),
         ReadBytes},
        {"kv as a view",
         ForeignSchema("CREATE TABLE rows (key TEXT, type INTEGER, value); CREATE VIEW kv AS SELECT * FROM rows; "
                       "CREATE TRIGGER put INSTEAD OF INSERT ON kv BEGIN INSERT INTO rows VALUES (NEW.key, NEW.type, "
                       "NEW.value); END"),
         ReadBytes},
        {"directory",
         [](const fs::path& p) {
             fs::create_directory(p);
             // The file inside shows that the directory was moved with its contents and not
             // replaced by an empty one.
             WriteBytes(p / "inside", "kept");
             return std::string("kept");
         },
         [](const fs::path& aside) { return fs::is_directory(aside) ? ReadBytes(aside / "inside") : ""; }},
    };
    return damages;
}

TEST_F(StoreDamagedFile, IsMovedAsideAndTheStoreStartsFresh) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        const std::string original = damage.make(Path());
        // Clears the lines of the previous round, whose messages name the same paths and would
        // otherwise satisfy the checks below.
        log_.Clear();
        auto store = Open();
        EXPECT_TRUE(log_.Contains(LogType::Error, Path() + " could not be read as a store"));
        EXPECT_TRUE(log_.Contains(LogType::Error, "moved aside to " + Path() + ".corrupt-1"));
        // The truncated store did hold this key, so its absence shows that nothing was carried
        // over from the damaged file.
        EXPECT_FALSE(store->HasKey(GenerationKey(0)));
        store->SetInt("fresh", 1);
        store.reset();

        log_.Clear();
        store = Open();
        EXPECT_EQ(store->GetInt("fresh"), 1);
        // A second opening must be silent: the replacement is a proper store and is not moved
        // aside in its turn.
        EXPECT_EQ(log_.Lines().size(), 0u);
        EXPECT_EQ(KeyValueStore::IntegrityCheck(Path()), "ok");
        EXPECT_EQ(damage.read(Path() + ".corrupt-1"), original);
        // The store is closed before its files are deleted. Emptying the directory lets the next
        // round expect the suffix .corrupt-1 again, and remove_all is needed because one case
        // leaves a directory.
        store.reset();
        for (const auto& file : fs::directory_iterator(temp_.path())) fs::remove_all(file.path());
    }
}

TEST_F(StoreDamagedFile, AFileWithTheStoresOwnTableIsUsedAsItIs) {
    SqliteFile(Path(), kStoreTable);
    {
        auto store = Open();
        // The row was inserted with type 0 and value 7 by plain SQL, and the store reads it as an
        // int.
        EXPECT_EQ(store->GetInt("PowerAmount"), 7);
        store->SetInt("PowerAmount", 8);
    }
    EXPECT_EQ(log_.Lines().size(), 0u);
    EXPECT_FALSE(fs::exists(Path() + ".corrupt-1"));
    EXPECT_EQ(Flushed()->GetInt("PowerAmount"), 8);
}

TEST_F(StoreDamagedFile, EachDamagedFileKeepsItsOwnName) {
    WriteBytes(Path(), "first damage, not a store at all");
    // Opening moves the damaged file aside and closing leaves a fresh store in its place, which
    // the next line overwrites with new damage.
    Open().reset();
    WriteBytes(Path(), "second damage");
    auto store = Open();
    // The name ending in 1 is taken by the first file, so the second gets 2 and neither overwrites
    // the other.
    EXPECT_TRUE(log_.Contains(LogType::Error, "moved aside to " + Path() + ".corrupt-2"));
    EXPECT_EQ(ReadBytes(Path() + ".corrupt-1"), "first damage, not a store at all");
    EXPECT_EQ(ReadBytes(Path() + ".corrupt-2"), "second damage");
    store->SetInt("works", 1);
    store->Flush();
    EXPECT_EQ(Flushed()->GetInt("works"), 1);
}

TEST_F(StoreDamagedFile, UnusableLocationKeepsValuesInMemory) {
    const std::string path = (temp_.path() / "no such folder" / "save.db").string();
    auto store = KeyValueStore::Open(path, log_);
    EXPECT_TRUE(log_.Contains(LogType::Error, "kept in memory only"));
    store->SetInt("a", 1);
    // Flushing with no file behind the store must keep the value readable and must not create the
    // missing folder or file.
    store->Flush();
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace

// The atomic file replacement every save goes through. The tests run as root, for whom folder
// permissions do not stop a write, so failures are made by other means: a missing folder, a
// folder in the way, a name the system refuses, a link loop, a file size limit.

#include "services/SafeFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SafeFileTest : public ::testing::Test {
protected:
    ScratchFolder scratch{"safefile"};
    const fs::path dir = std::string(scratch.path.fn_str());

    void SetUp() override { ASSERT_TRUE(scratch.IsOk()); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    static mode_t Mode(const fs::path& p) {
        struct stat st;
        return stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    // Everything in `folder`, hidden entries and links included.
    static std::set<std::string> Entries(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.insert(e.path().filename().string());
        return names;
    }
    static bool Write(const fs::path& p, const std::string& text, wxString* error = nullptr) {
        return SafeFile::Write(wxString(p.string()), text.data(), text.size(), error);
    }
};

TEST_F(SafeFileTest, NewFileGetsItsContentAndTheUsualPermissions) {
    const mode_t previous = umask(027);
    const bool ok = Write(dir / "new.pxm", "hello");
    umask(previous);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Read(dir / "new.pxm"), "hello");
    EXPECT_EQ(Mode(dir / "new.pxm"), 0640u);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"new.pxm"});

    // A name near the system's limit leaves no room for a longer temporary name beside it.
    const std::string longName(250, 'a');
    wxString error;
    ASSERT_TRUE(Write(dir / longName, "long", &error)) << error;
    EXPECT_EQ(Read(dir / longName), "long");
}

TEST_F(SafeFileTest, ReplacedFileKeepsItsPermissionsAndNoTemporaryFileRemains) {
    const fs::path target = dir / "model.pxm";
    Put(target, "old old old old");
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    wxString error;
    ASSERT_TRUE(Write(target, "new", &error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Mode(target), 0604u);
    EXPECT_EQ(Entries(dir), std::set<std::string>{"model.pxm"});
}

TEST_F(SafeFileTest, StreamingWriterWritesWhatItIsGiven) {
    const fs::path target = dir / "streamed.txt";
    ASSERT_TRUE(SafeFile::Write(wxString(target.string()), [](wxOutputStream& out) {
        for (int i = 0; i < 1000; ++i)
            out.Write("0123456789", 10);
        return true;
    }));
    EXPECT_EQ(Read(target).size(), 10000u);
}

// A link is followed to the file it names, which is replaced; the link itself stays a link.
TEST_F(SafeFileTest, LinksAreFollowedToTheFileTheyName) {
    fs::create_directory(dir / "real");
    fs::create_directory(dir / "links");
    Put(dir / "real/a.pxm", "old a");
    Put(dir / "real/b.pxm", "old b");
    fs::create_symlink(dir / "real/a.pxm", dir / "links/absolute.pxm");
    fs::create_symlink("../real/b.pxm", dir / "links/relative.pxm");
    fs::create_symlink("relative.pxm", dir / "links/chain.pxm");
    fs::create_symlink("../real/c.pxm", dir / "links/dangling.pxm");

    const struct {
        const char* link;
        fs::path target;
    } cases[] = {{"absolute.pxm", dir / "real/a.pxm"},
                 {"relative.pxm", dir / "real/b.pxm"},
                 {"chain.pxm", dir / "real/b.pxm"},
                 {"dangling.pxm", dir / "real/c.pxm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = dir / "links" / c.link;
        const fs::path before = fs::read_symlink(link);
        wxString error;
        ASSERT_TRUE(Write(link, std::string("through ") + c.link, &error)) << error;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), before);
        EXPECT_EQ(Read(c.target), std::string("through ") + c.link);
    }
    EXPECT_EQ(Entries(dir / "real"), (std::set<std::string>{"a.pxm", "b.pxm", "c.pxm"}));
    EXPECT_EQ(Entries(dir / "links").size(), 4u);
}

// Every failure: false, a reason, the existing file as it was, nothing left behind.
TEST_F(SafeFileTest, FailuresSayWhyAndChangeNothing) {
    Put(dir / "keep.pxm", "keep me");
    fs::create_directory(dir / "folder.pxm");
    fs::create_symlink("loop2.pxm", dir / "loop1.pxm");
    fs::create_symlink("loop1.pxm", dir / "loop2.pxm");
    const std::set<std::string> before = Entries(dir);

    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"folder missing", (dir / "missing" / "model.pxm").string()},
        {"a folder in the way", (dir / "folder.pxm").string()},
        {"name too long", (dir / std::string(300, 'n')).string()},
        {"link loop", (dir / "loop1.pxm").string()},
        {"no name", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxString error;
        EXPECT_FALSE(SafeFile::Write(wxString(c.path), "data", 4, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Entries(dir), before);
        EXPECT_TRUE(fs::is_empty(dir / "folder.pxm"));
    }
    EXPECT_EQ(Read(dir / "keep.pxm"), "keep me");

    // The content cannot be produced.
    wxString error;
    EXPECT_FALSE(SafeFile::Write(
        wxString((dir / "keep.pxm").string()),
        [](wxOutputStream& out) {
            out.Write("partial", 7);
            return false;
        },
        &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(dir / "keep.pxm"), "keep me");
    EXPECT_EQ(Entries(dir), before);
}

// A write that fails half way, as on a full disk (here the file size limit), leaves the old file
// whole and no temporary file behind.
TEST_F(SafeFileTest, WriteFailingHalfWayLeavesTheOldFile) {
    const fs::path target = dir / "model.pxm";
    Put(target, "old content");
    const std::string big(64 * 1024, 'x');

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    wxString error;
    const bool ok = Write(target, big, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.Contains("cannot write")) << error;
    EXPECT_EQ(Read(target), "old content");
    EXPECT_EQ(Entries(dir), std::set<std::string>{"model.pxm"});
}

}  // namespace

namespace {

// Where the file system can create unnamed files, the temporary file has no name while the
// content is produced: a kill at that moment leaves nothing in the folder.
TEST_F(SafeFileTest, TemporaryFileHasNoNameWhileItIsWritten) {
    const int probe = open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        GTEST_SKIP() << "no unnamed files on this file system";
    close(probe);
    Put(dir / "model.pxm", "old");
    std::set<std::string> during;
    ASSERT_TRUE(SafeFile::Write(wxString((dir / "model.pxm").string()), [&](wxOutputStream& out) {
        during = Entries(dir);
        out.Write("new", 3);
        return true;
    }));
    EXPECT_EQ(during, std::set<std::string>{"model.pxm"});
    EXPECT_EQ(Read(dir / "model.pxm"), "new");
    EXPECT_EQ(Entries(dir), std::set<std::string>{"model.pxm"});
}

// What interrupted saves of the same target left (hidden, the target's name, six letters or
// digits, a plain file nobody writes) goes at its next save; nothing else is touched.
TEST_F(SafeFileTest, NextSaveRemovesOnlyItsOwnStaleTemporaryFiles) {
    const std::string longName(250, 'a');
    const std::string longStale = "." + longName.substr(0, 200) + ".q1W2e3";
    const std::set<std::string> stale = {".model.pxm.a1B2c3", ".model.pxm.ZZZZZZ", longStale};
    const std::set<std::string> others = {
        ".model.pxm.abc",    ".model.pxm.abcdefg", ".model.pxm.ab-def", ".other.pxm.abcdef",
        "model.pxm.abcdef",  "..model.pxm.abcdef", ".model.pxm.",       ".model.pxm.held12",
        ".model.pxm.lnk123", ".model.pxm.dir123",  "keep.txt"};
    for (const std::string& name : stale)
        Put(dir / name, std::string(1000, 's'));
    for (const std::string& name : others)
        if (name != ".model.pxm.lnk123" && name != ".model.pxm.dir123")
            Put(dir / name, "other");
    fs::create_symlink(dir / "keep.txt", dir / ".model.pxm.lnk123");
    fs::create_directory(dir / ".model.pxm.dir123");
    // A save of the same target still writing, here or in another program.
    const int held = open((dir / ".model.pxm.held12").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    wxString error;
    ASSERT_TRUE(Write(dir / "model.pxm", "model", &error)) << error;
    ASSERT_TRUE(Write(dir / longName, "long", &error)) << error;
    close(held);

    std::set<std::string> expected = others;
    expected.insert("model.pxm");
    expected.insert(longName);
    EXPECT_EQ(Entries(dir), expected);
    EXPECT_EQ(Read(dir / "keep.txt"), "other");
    EXPECT_EQ(Read(dir / "model.pxm"), "model");
}

TEST_F(SafeFileTest, ReadOnlyMeansTheWriteBitThatAppliesIsClear) {
    Put(dir / "file.pxm", "x");
    fs::create_symlink("file.pxm", dir / "link.pxm");
    const struct {
        mode_t mode;
        bool readOnly;
    } cases[] = {{0444, true}, {0466, true}, {0644, false}, {0200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(chmod((dir / "file.pxm").c_str(), c.mode), 0);
        EXPECT_EQ(SafeFile::IsReadOnly(wxString((dir / "file.pxm").string())), c.readOnly);
        EXPECT_EQ(SafeFile::IsReadOnly(wxString((dir / "link.pxm").string())), c.readOnly);
    }
    EXPECT_FALSE(SafeFile::IsReadOnly(wxString((dir / "missing.pxm").string())));
    EXPECT_FALSE(SafeFile::IsReadOnly(wxString(dir.string())));
}

}  // namespace

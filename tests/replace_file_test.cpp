// The one file-replacement routine: what a failure leaves (nothing), what it
// says (the step and the reason), links, owners, the temporary files of
// killed saves, and several outputs at once.
#include "platform/files/replace_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/harness.h"

namespace platform {
void PrintTo(ReplaceStep s, std::ostream* os) {
    static const char* const names[] = {"Done", "Target", "Create", "Owner", "Write", "Rename"};
    *os << names[static_cast<int>(s)];
}
void PrintTo(FileProblem p, std::ostream* os) {
    static const char* const names[] = {"None",    "NotRegular", "Permission", "ReadOnly",
                                        "NoSpace", "TooLarge",   "Missing",    "Other"};
    *os << names[static_cast<int>(p)];
}
}  // namespace platform

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using platform::FileProblem;
using platform::ReplaceResult;
using platform::ReplaceStep;

constexpr uid_t NOBODY = 65534;

ReplaceResult save(const std::string& path, const Bytes& bytes) {
    return platform::replace_file(path, {{bytes.data(), bytes.size()}});
}

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every name below `dir`, folders included; links are not followed.
std::vector<std::string> tree_of(const std::string& dir, const std::string& prefix = "") {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = prefix + e.path().filename().string();
        names.push_back(name);
        if (!e.is_symlink() && e.is_directory())
            for (const std::string& below : tree_of(e.path().string(), name + "/")) names.push_back(below);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `what` as an ordinary user: root may write anything, so the cases of
// permissions are only real for someone else. Nothing changes for a test
// run by an ordinary user.
template <typename F>
auto as_ordinary_user(F what) {
    const bool root = geteuid() == 0;
    if (root) {
        EXPECT_EQ(seteuid(NOBODY), 0);
    }
    auto result = what();
    if (root) {
        EXPECT_EQ(seteuid(0), 0);
    }
    return result;
}

// A PID that was alive a moment ago and is not any more.
pid_t dead_pid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

struct Failure {
    const char* name;
    std::function<std::string(const std::string& dir)> setup;  // returns the path to save
    bool as_user;
    ReplaceStep step;
    FileProblem problem;
};

TEST(ReplaceFile, FailuresNameTheirStepAndReasonAndLeaveEverythingAsItWas) {
    const Bytes old_bytes = {1, 2, 3}, new_bytes(5000, 7);
    auto old_file = [&](const std::string& path, fs::perms perms) {
        harness::write_file(path, old_bytes);
        fs::permissions(path, perms);
        return path;
    };
    const fs::perms rw_all = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    const fs::perms r_all = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms r_x_all = r_all | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const Failure cases[] = {
        {"the target is a folder",
         [](const std::string& d) {
             fs::create_directory(d + "/W.TIL");
             return d + "/W.TIL";
         },
         false, ReplaceStep::Target, FileProblem::NotRegular},
        {"a folder of the path is a file",
         [&](const std::string& d) { return old_file(d + "/PLAIN", rw_all) + "/W.TIL"; }, false,
         ReplaceStep::Target, FileProblem::Missing},
        {"the folder does not exist", [](const std::string& d) { return d + "/NONE/W.TIL"; }, false,
         ReplaceStep::Create, FileProblem::Missing},
        {"links in a loop",
         [](const std::string& d) {
             fs::create_symlink("B.TIL", d + "/A.TIL");
             fs::create_symlink("A.TIL", d + "/B.TIL");
             return d + "/A.TIL";
         },
         false, ReplaceStep::Target, FileProblem::Other},
        {"a read-only target in a folder anyone may write",
         [&](const std::string& d) { return old_file(d + "/W.TIL", r_all); }, true, ReplaceStep::Target,
         FileProblem::Permission},
        {"a writable target in a read-only folder",
         [&](const std::string& d) {
             fs::create_directory(d + "/RO");
             old_file(d + "/RO/W.TIL", rw_all);
             fs::permissions(d + "/RO", r_x_all);
             return d + "/RO/W.TIL";
         },
         true, ReplaceStep::Create, FileProblem::Permission},
        {"a new file in a read-only folder",
         [&](const std::string& d) {
             fs::create_directory(d + "/RO");
             fs::permissions(d + "/RO", r_x_all);
             return d + "/RO/W.TIL";
         },
         true, ReplaceStep::Create, FileProblem::Permission},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fs::path(harness::open_temp_path("x")).parent_path();
        const std::string path = c.setup(dir);
        std::error_code ec;
        const Bytes before = fs::is_regular_file(path, ec) ? harness::read_file(path) : Bytes{};
        const auto listing = tree_of(dir);
        const ReplaceResult r =
            c.as_user ? as_ordinary_user([&] { return save(path, new_bytes); }) : save(path, new_bytes);
        EXPECT_EQ(r.failed, c.step);
        EXPECT_EQ(r.problem, c.problem) << "errno " << r.error;
        EXPECT_TRUE(r.replaced.empty());
        if (!before.empty()) {
            EXPECT_EQ(harness::read_file(path), before);
        }
        EXPECT_EQ(tree_of(dir), listing);
    }
}

// A file size limit: the write fails, the process lives on, and the signal
// is as it was afterwards.
TEST(ReplaceFile, FileSizeLimitIsAFailedWriteNotAnEndedProgram) {
    const std::string path = harness::temp_path("W.TIL");
    harness::write_file(path, {4, 5, 6});
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &before), 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ReplaceResult r = save(path, Bytes(10000, 1));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(r.failed, ReplaceStep::Write);
    EXPECT_EQ(r.problem, FileProblem::TooLarge);
    EXPECT_EQ(harness::read_file(path), (Bytes{4, 5, 6}));
    EXPECT_EQ(names_in(fs::path(path).parent_path()), std::vector<std::string>{"W.TIL"});
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // (link, what it points to)
    const char* saved;                                       // the name given to the save
    const char* written;                                     // the file that must hold the bytes
    bool existed;
};

// Saving through a link writes what open(2) would write, existing or not,
// and every link stays a link to what it pointed to.
TEST(ReplaceFile, LinksAreFollowedAsAPlainOpenWouldAndStay) {
    const LinkCase cases[] = {
        {"link to a file", {{"L.TIL", "REAL.TIL"}}, "L.TIL", "REAL.TIL", true},
        {"link to a link to a file", {{"L.TIL", "M.TIL"}, {"M.TIL", "sub/REAL.TIL"}}, "L.TIL", "sub/REAL.TIL", true},
        {"link to no file yet", {{"L.TIL", "NEW.TIL"}}, "L.TIL", "NEW.TIL", false},
        {"link into a folder, to no file yet", {{"L.TIL", "sub/NEW.TIL"}}, "L.TIL", "sub/NEW.TIL", false},
        {"link from a folder, relative to it", {{"sub/L.TIL", "../NEW.TIL"}}, "sub/L.TIL", "NEW.TIL", false},
        {"chain ending nowhere", {{"L.TIL", "M.TIL"}, {"M.TIL", "NEW.TIL"}}, "L.TIL", "NEW.TIL", false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fs::path(harness::temp_path("x")).parent_path();
        fs::create_directory(dir + "/sub");
        if (c.existed) {
            harness::write_file(dir + "/" + c.written, {9});
            fs::permissions(dir + "/" + c.written, fs::perms::owner_read | fs::perms::owner_write |
                                                       fs::perms::group_read);
        }
        for (const auto& [link, to] : c.links) fs::create_symlink(to, dir + "/" + link);
        const Bytes bytes = {1, 2, 3, 4};
        const ReplaceResult r = save(dir + "/" + c.saved, bytes);
        ASSERT_TRUE(r.ok()) << int(r.failed) << " errno " << r.error;
        EXPECT_FALSE(fs::is_symlink(dir + "/" + c.written));
        EXPECT_EQ(harness::read_file(dir + "/" + c.written), bytes);
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir + "/" + link)) << link;
            EXPECT_EQ(fs::read_symlink(dir + "/" + link), to);
        }
        if (c.existed) {
            EXPECT_EQ(fs::status(dir + "/" + c.written).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
    }
}

// A save killed between making its temporary file and renaming it leaves
// the file behind; the next save of that name removes it, unless its
// process still lives (another editor saving the same name this moment), or
// it was made on another host or in another process namespace, where its
// number means another process.
TEST(ReplaceFile, TemporariesOfDeadSavesAreRemovedThoseOfLiveOnesKept) {
    const std::string path = harness::temp_path("WORK.TIL");
    const std::string dir = fs::path(path).parent_path();
    const std::string dead = std::to_string(dead_pid());
    const std::string tag = "." + platform::temp_owner_tag() + ".tmp";
    const pid_t live_child = fork();
    if (live_child == 0) {
        pause();
        _exit(0);
    }
    const std::string live = std::to_string(live_child);
    const std::string long_name = std::string(40, 'N') + ".TIL";
    const std::vector<std::string> removed = {
        ".WORK.TIL." + dead + "-1" + tag,
        ".WORK.TIL." + dead + "-23" + tag,
        std::string(".").append(long_name, 0, 32) + "." + dead + "-1" + tag,
    };
    const std::vector<std::string> kept = {
        ".WORK.TIL." + live + "-1" + tag,                      // its process is alive
        ".WORK.TIL." + std::to_string(getpid()) + "-99" + tag,  // so is this one
        ".WORK.TIL." + dead + "-1" + tag + ".old",             // not a temporary file of the routine
        ".WORK.TIL." + dead + tag,
        ".WORK.TIL.x" + dead + "-1" + tag,
        "WORK.TIL." + dead + "-1" + tag,
        ".WORK.TIL.OLD." + dead + "-1" + tag,  // of another name
        ".OTHER.TIL." + dead + "-1" + tag,
        ".WORK.TIL." + dead + "-1.otherhost_4026531836.tmp",  // another host or namespace
        ".WORK.TIL." + dead + "-1" + tag.substr(0, tag.size() - 4) + "0.tmp",  // another namespace
        ".WORK.TIL." + dead + "-1.tmp",  // an earlier version's: whose process, no one can tell
    };
    for (const auto& name : removed) harness::write_file(dir + "/" + name, {1});
    for (const auto& name : kept) harness::write_file(dir + "/" + name, {1});
    const bool saved = save(path, {5}).ok() && save(dir + "/" + long_name, {6}).ok();
    kill(live_child, SIGKILL);
    waitpid(live_child, nullptr, 0);
    ASSERT_TRUE(saved);
    std::vector<std::string> expected = kept;
    expected.push_back("WORK.TIL");
    expected.push_back(long_name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir), expected);
}

// The recovery folder's cleaning at start: the temporaries of every target
// whose process is gone, nothing else.
TEST(ReplaceFile, DeadTemporariesOfAnyTargetInAFolder) {
    const std::string dir = fs::path(harness::temp_path("x")).parent_path().string() + "/folder";
    fs::create_directories(dir);
    const std::string dead = std::to_string(dead_pid());
    const std::string tag = "." + platform::temp_owner_tag() + ".tmp";
    const std::vector<std::string> removed = {
        ".a-20260101-000000-1-00000000.til." + dead + "-1" + tag,
        ".x.y." + dead + "-7" + tag,
    };
    const std::vector<std::string> kept = {
        ".a.til." + std::to_string(getpid()) + "-1" + tag, "a.til." + dead + "-1" + tag, "..x" + dead + "-1" + tag,
        ".a.til." + dead + "-1.otherhost_1.tmp", "a-20260101-000000-1-00000000.til",
    };
    for (const auto& name : removed) harness::write_file(dir + "/" + name, {1});
    for (const auto& name : kept) harness::write_file(dir + "/" + name, {1});
    platform::remove_dead_temporaries_in(dir);
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir), expected);
}

// A new file only: never over one that exists, whatever it is (a link is not
// followed), and nothing left behind when the name is taken.
TEST(ReplaceFile, CreateFileNeverReplaces) {
    const std::string dir = fs::path(harness::temp_path("x")).parent_path().string() + "/create";
    fs::create_directories(dir);
    harness::write_file(dir + "/taken", {1, 2});
    fs::create_symlink(dir + "/nowhere", dir + "/dangling");
    struct Case {
        const char* name;
        bool made;
    };
    for (const Case c : {Case{"new", true}, Case{"taken", false}, Case{"dangling", false}}) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> data = {7, 8, 9};
        const platform::ReplaceResult r = platform::create_file(dir + "/" + c.name, {{data.data(), data.size()}});
        EXPECT_EQ(r.ok(), c.made);
        if (c.made) {
            EXPECT_EQ(harness::read_file(dir + "/" + c.name), data);
        } else {
            EXPECT_EQ(r.failed, platform::ReplaceStep::Target);
            EXPECT_EQ(r.error, EEXIST);
        }
    }
    EXPECT_EQ(harness::read_file(dir + "/taken"), (std::vector<uint8_t>{1, 2}));
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"dangling", "new", "taken"}));
}

// A replaced file stays its owner's; when the owner cannot be kept, the file
// is not replaced at all.
TEST(ReplaceFile, OwnerAndGroupAreKeptOrTheFileIsNotReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "needs files of two users";
    const std::string path = harness::open_temp_path("W.TIL");
    harness::write_file(path, {1});
    ASSERT_EQ(chown(path.c_str(), NOBODY, NOBODY), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(save(path, {2}).ok());
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, NOBODY);
    EXPECT_EQ(st.st_gid, NOBODY);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(harness::read_file(path), Bytes{2});

    // Root's file that anyone may write: nobody may write it, not own it.
    ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    const ReplaceResult r = as_ordinary_user([&] { return save(path, {3}); });
    EXPECT_EQ(r.failed, ReplaceStep::Owner);
    EXPECT_EQ(r.problem, FileProblem::Permission);
    EXPECT_EQ(harness::read_file(path), Bytes{2});
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(names_in(fs::path(path).parent_path()), std::vector<std::string>{"W.TIL"});
}

int failing_renames_to = 0;  // the rename that fails: 1 = first
int renames_seen = 0;
int rename_failing_one(const char* from, const char* to) {
    if (++renames_seen == failing_renames_to) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

struct MultiCase {
    const char* name;
    int failing_rename;  // 0 for none
    bool second_is_folder;
    ReplaceStep step;
    size_t output;
    std::vector<std::string> replaced;
    bool first_new, second_new;
};

// Every output is whole on disk before the first rename; a rename that fails
// says which outputs already hold their new content.
TEST(ReplaceFile, SeveralOutputsAreWrittenFirstThenRenamed) {
    const MultiCase cases[] = {
        {"all well", 0, false, ReplaceStep::Done, 0, {}, true, true},
        {"second cannot be prepared", 0, true, ReplaceStep::Target, 1, {}, false, false},
        {"first rename fails", 1, false, ReplaceStep::Rename, 0, {}, false, false},
        {"second rename fails", 2, false, ReplaceStep::Rename, 1, {"SHEET.PNG"}, true, false},
    };
    const fs::path cwd = fs::current_path();
    for (const MultiCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = fs::path(harness::temp_path("x")).parent_path();
        fs::current_path(dir);
        harness::write_file("SHEET.PNG", {1});
        if (c.second_is_folder) fs::create_directory("SET.TSX");
        else harness::write_file("SET.TSX", {2});
        const Bytes sheet = {10, 11}, set = {20, 21, 22};
        failing_renames_to = c.failing_rename;
        renames_seen = 0;
        platform::rename_for_tests = rename_failing_one;
        const ReplaceResult r = platform::replace_files(
            {{"SHEET.PNG", {{sheet.data(), sheet.size()}}}, {"SET.TSX", {{set.data(), 1}, {set.data() + 1, 2}}}});
        platform::rename_for_tests = nullptr;
        fs::current_path(cwd);
        EXPECT_EQ(r.failed, c.step);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(r.replaced, c.replaced);
        if (c.step == ReplaceStep::Rename) {
            EXPECT_EQ(r.error, EIO);
        }
        EXPECT_EQ(harness::read_file(dir + "/SHEET.PNG"), c.first_new ? sheet : Bytes{1});
        if (!c.second_is_folder) {
            EXPECT_EQ(harness::read_file(dir + "/SET.TSX"), c.second_new ? set : Bytes{2});
        }
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"SET.TSX", "SHEET.PNG"}));
    }
}

}  // namespace

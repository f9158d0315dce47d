// The headless runner as a program: what it does with every kind of bad
// script, bad file and bad frame path, and that a script plays the same way
// every time. Each run is a separate process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/Runner.h"
#include "app/script/ScriptFormat.h"
#include "app/session/GameSession.h"
#include "app/session/WindowlessClientArea.h"
#include "tests/Fixture.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

struct Outcome {
    bool exited = false;  // false: killed by a signal
    int status = -1;      // exit status, or the signal
    std::string out, err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// A fresh directory for one test, removed with it.
class Scratch {
public:
    Scratch() {
        std::string tmpl = (fs::path(testing::TempDir()) / "korvane-headless-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& Dir() const { return dir_; }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path dir_;
};

struct Launch {
    std::vector<std::string> args;  // after the program name
    std::string stdinText;
    long fileSizeLimit = -1;        // bytes a written file may reach; -1: none
    std::string stdoutTo = "";      // a file for stdout instead of the one read back
    std::vector<std::pair<std::string, std::string>> env = {};  // set for the run
    bool killedAtLimit = false;     // a write past the limit kills the runner (SIGXFSZ) instead of failing
    int mask = 022;                 // the umask of the run
    int uid = -1;                   // run by this user and its group (when the tests run as root)
};

// Runs the runner in dir with the given arguments and stdin; its stdout and
// stderr land in files beside it, which are read back and removed.
Outcome RunHeadless(const fs::path& dir, const Launch& launch) {
    const fs::path in = dir / ".stdin", out = dir / ".stdout", err = dir / ".stderr";
    WriteAll(in, launch.stdinText);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        int fi = open(in.c_str(), O_RDONLY);
        int fo = launch.stdoutTo.empty() ? open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                         : open(launch.stdoutTo.c_str(), O_WRONLY);
        int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fi < 0 || fo < 0 || fe < 0) _exit(127);
        dup2(fi, 0), dup2(fo, 1), dup2(fe, 2);
        umask(mode_t(launch.mask));
        if (launch.fileSizeLimit >= 0) {
            // A write past the limit fails with an error instead of a signal,
            // unless the test wants the runner killed in the middle of it.
            signal(SIGXFSZ, launch.killedAtLimit ? SIG_DFL : SIG_IGN);
            rlimit lim{rlim_t(launch.fileSizeLimit), rlim_t(launch.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
        if (launch.uid >= 0 && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(gid_t(launch.uid)) != 0 || setuid(uid_t(launch.uid)) != 0))
            _exit(127);
        std::vector<char*> argv{const_cast<char*>(KORVANE_HEADLESS)};
        for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KORVANE_HEADLESS, argv.data());
        _exit(127);
    }
    Outcome o;
    int ws = 0;
    if (pid > 0 && waitpid(pid, &ws, 0) == pid) {
        o.exited = WIFEXITED(ws);
        o.status = o.exited ? WEXITSTATUS(ws) : WTERMSIG(ws);
    }
    o.out = ReadAll(out);
    o.err = ReadAll(err);
    fs::remove(in), fs::remove(out), fs::remove(err);
    return o;
}

Outcome RunScriptText(const std::string& script) {
    Scratch scratch;
    return RunHeadless(scratch.Dir(), {{}, script});
}

int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

// Where the frame tests write: as the file system here gives it, and on one
// without unnamed files (the runner with tests/shims/NoTmpfile.cpp
// preloaded), where a frame goes to a temporary name first.
struct FileSystem {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
};
std::vector<FileSystem> FileSystems(std::vector<std::pair<std::string, std::string>> extra = {}) {
    std::vector<FileSystem> v{{"with unnamed files", extra}};
    if (*KORVANE_NO_TMPFILE) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        extra.push_back({"LD_PRELOAD", KORVANE_NO_TMPFILE});
        extra.push_back({"ASAN_OPTIONS", (asan ? asan + ":"s : ""s) + "verify_asan_link_order=0"});
        v.push_back({"without unnamed files", extra});
    }
    return v;
}

constexpr int Nobody = 65534;  // the plain user the frame tests run as, and its group

// The one table of commands: every row's command written as a line reads
// back as that command (the recorder writes what the runner reads), and the
// manual page names every word the table has.
TEST(ScriptCommands, EachRowWritesALineThatReadsBack) {
    const ScriptCommand sample[] = {
        {.op = ScriptCommand::Tick, .x = 2147483647},
        {.op = ScriptCommand::Down, .x = -3, .y = 339},
        {.op = ScriptCommand::Move, .x = 529, .y = -2147483647 - 1},
        {.op = ScriptCommand::Up},
        {.op = ScriptCommand::Key, .x = '~'},
        {.op = ScriptCommand::Dump},
        {.op = ScriptCommand::Frame, .path = "pictures/end.png"},
        {.op = ScriptCommand::PrintHash},
        {.op = ScriptCommand::CheckHash, .hash = 0xfedcba9876543210ULL},
    };
    ASSERT_EQ(std::size(sample), ScriptCommands().size());
    for (size_t i = 0; i < std::size(sample); i++) {
        const ScriptCommand& c = sample[i];
        EXPECT_EQ(c.op, ScriptCommands()[i].op);
        const std::string line = CommandLine(c);
        SCOPED_TRACE(line);
        std::istringstream in(line);
        ScriptCommand back;
        std::string error;
        ASSERT_TRUE(ReadCommand(in, back, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(back.op, c.op);
        EXPECT_EQ(back.x, c.x);
        EXPECT_EQ(back.y, c.y);
        EXPECT_EQ(back.hash, c.hash);
        EXPECT_EQ(back.path, c.path);
    }
    // A key no line can carry is not written.
    for (int32_t key : {0x20, 0x01, 0x7f, 0xc3}) EXPECT_EQ(CommandLine({.op = ScriptCommand::Key, .x = key}), "") << key;

    // A line of the page that starts with .B, .BI or .BR and the word, alone
    // or followed by a space.
    std::ifstream page(std::string(KORVANE_SOURCE_DIR) + "/man/korvane-headless.6");
    std::vector<std::string> lines;
    for (std::string line; std::getline(page, line);) lines.push_back(line);
    for (const CommandRow& row : ScriptCommands()) {
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            for (const char* macro : {".B ", ".BI ", ".BR "}) {
                const std::string start = macro + std::string(row.word);
                if (line.rfind(start, 0) == 0 && (line.size() == start.size() || line[start.size()] == ' '))
                    return true;
            }
            return false;
        });
        EXPECT_TRUE(named) << row.word << " is not in the manual page";
    }
}

// ---- Bad lines ----------------------------------------------------------

struct BadLine {
    const char* name;
    std::string line;
    const char* expected;  // part of the message
};

// Every bad line stands as line 4, after a comment, a blank line and a dump,
// and before another dump: the run must stop there with one message.
TEST(HeadlessBadInput, EachBadLineStopsTheRunWithItsLineNumber) {
    const std::string longWord(100000, 'w');
    const BadLine table[] = {
        {"unknown word", "jump 3", "unknown command 'jump'"},
        {"a command in upper case", "TICK", "unknown command 'TICK'"},
        {"a command run into its argument", "tick5", "unknown command 'tick5'"},
        {"tick with two counts", "tick 1 2", "tick takes at most one count"},
        {"tick with a word", "tick many", "bad number 'many'"},
        {"tick negative", "tick -1", "negative tick count '-1'"},
        {"tick past 32 bits", "tick 2147483648", "out of the 32-bit range '2147483648'"},
        {"tick with a fraction", "tick 1.5", "bad number '1.5'"},
        {"tick in hexadecimal", "tick 0x10", "bad number '0x10'"},
        {"down with one number", "down 1", "down takes two numbers X Y"},
        {"move with none", "move", "move takes two numbers X Y"},
        {"up with three", "up 1 2 3", "up takes two numbers X Y"},
        {"many arguments", "down 1 2 3 4 5 6 7 8", "down takes two numbers X Y"},
        {"X past 32 bits", "down 2147483648 0", "out of the 32-bit range '2147483648'"},
        {"Y below 32 bits", "move 0 -2147483649", "out of the 32-bit range '-2147483649'"},
        {"a number of 26 digits", "up 99999999999999999999999999 0", "out of the 32-bit range"},
        {"a number with a tail", "down 5x 5", "bad number '5x'"},
        {"a lone minus", "down - 5", "bad number '-'"},
        {"an exponent", "move 1e3 5", "bad number '1e3'"},
        {"key without a character", "key", "key takes one character"},
        {"key with a space only", "key  ", "key takes one character"},
        {"key with two characters", "key ab", "not 'ab'"},
        {"key with two words", "key a b", "key takes one character"},
        {"key non-ASCII", "key \xc3\xa9", "not '\\xc3\\xa9'"},
        {"key DEL", "key \x7f", "not '\\x7f'"},
        {"key control", "key \x01", "not '\\x01'"},
        {"dump with an argument", "dump now", "dump takes no arguments"},
        {"frame without a path", "frame", "frame takes one path"},
        {"frame with two paths", "frame a.png b.png", "frame takes one path"},
        {"hash of 15 digits", "hash 0123456789abcde", "a hash is 16 hexadecimal digits, not '0123456789abcde'"},
        {"hash of 17 digits", "hash 0123456789abcdef0", "a hash is 16 hexadecimal digits"},
        {"hash with a letter past f", "hash 0123456789abcdeg", "a hash is 16 hexadecimal digits"},
        {"hash with a sign", "hash +123456789abcdef", "a hash is 16 hexadecimal digits"},
        {"hash with a prefix", "hash 0x23456789abcdef", "a hash is 16 hexadecimal digits"},
        {"hash with two", "hash 0123456789abcdef 0123456789abcdef", "hash takes at most one"},
        {"NUL alone", "\0"s, "NUL byte"},
        {"NUL after a command", "dump\0"s, "NUL byte"},
        {"NUL inside a number", "tick 1\0002"s, "NUL byte"},
        {"binary junk", "\xde\xad\xbe\xef\x01\x02\x7f\xff", "unknown command '\\xde\\xad\\xbe\\xef\\x01\\x02\\x7f\\xff'"},
        {"a vertical tab is no blank", "tick\v1", "unknown command 'tick\\x0b1'"},
        {"a very long word", longWord, "word longer than 4096 characters"},
        {"a very long number", "tick " + std::string(5000, '1'), "word longer than 4096 characters"},
    };
    for (const BadLine& c : table) {
        Outcome o = RunScriptText("# before the bad line\n\ndump\n" + c.line + "\ndump\n");
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(o.exited) << "killed by signal " << o.status;
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err.rfind("line 4: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.expected), std::string::npos) << o.err;
        EXPECT_EQ(Lines(o.err), 1) << o.err;
        EXPECT_LT(o.err.size(), 200u);
        EXPECT_EQ(Lines(o.out), 1) << "only the dump before the bad line ran";
    }
}

TEST(HeadlessBadInput, OddButValidLinesRun) {
    struct Case {
        const char* name;
        std::string script;
        int dumps;
    };
    std::string everyKey;
    for (char c = '!'; c <= '~'; c++) everyKey += "key "s + c + "\n";
    const Case table[] = {
        {"the 32-bit extremes", "move -2147483648 2147483647\ndown 2147483647 -2147483648\n"
                                "move 2147483647 -2147483648\nup -2147483648 2147483647\ntick 3\ndump\n", 1},
        {"every printable key", everyKey + "tick 2\ndump\n", 1},
        {"lines ending in CR LF", "tick 2\r\ndump\r\n\r\n", 1},
        {"tabs between the words", "\tdown\t5\t5\t\nup 5 5\ndump\n", 1},
        {"no newline after the last line", "tick\ndump", 1},
        {"tick 0 runs nothing", "tick 0\ndump\n", 1},
        {"a comment of a megabyte with NUL and junk", "  #" + std::string(1 << 20, 'c') + "\0\xff"s + "\ndump\n", 1},
        {"a command among a hundred thousand blanks",
         std::string(100000, ' ') + "dump" + std::string(100000, '\t') + "\n", 1},
        {"an empty script", "", 0},
    };
    for (const Case& c : table) {
        Outcome o = RunScriptText(c.script);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(o.exited);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(Lines(o.out), c.dumps);
    }
}

// ---- Bad files ----------------------------------------------------------

TEST(HeadlessBadInput, ScriptFilesThatCannotBeRead) {
    Scratch scratch;
    fs::create_directory(scratch.Dir() / "folder");
    WriteAll(scratch.Dir() / "good.txt", "dump\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* expected;
    };
    const Case table[] = {
        {"a missing file", {"missing.txt"}, "\"missing.txt\": cannot open the script"},
        {"a directory", {"folder"}, "\"folder\": cannot read the script"},
        // A name is quoted as the window quotes it: it cannot pass for a line
        // of the runner's own.
        {"a name with a line of its own", {"no\nline 1: the game's hash is 0000000000000000"},
         "\"no\\x0aline 1: the game's hash is 0000000000000000\": cannot open the script"},
        {"two scripts", {"good.txt", "good.txt"}, "usage: korvane-headless [SCRIPT]"},
    };
    for (const Case& c : table) {
        Outcome o = RunHeadless(scratch.Dir(), {c.args, "dump\n"});
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(o.exited);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.expected), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }

    // Output that cannot be written is no success.
    if (fs::exists("/dev/full")) {
        Outcome o = RunHeadless(scratch.Dir(), {{}, "dump\n", -1, "/dev/full"});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "cannot write the output\n");
        for (const char* option : {"--help", "--version"}) {
            Outcome told = RunHeadless(scratch.Dir(), {{option}, "", -1, "/dev/full"});
            EXPECT_EQ(told.status, 2) << option;
            EXPECT_EQ(told.err, "cannot write the output\n") << option;
        }
    }
    // And the run stops at the write that failed: nothing after it runs.
    struct Refusing : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    } refusing;
    std::ostream full(&refusing);
    std::ostringstream err;
    const fs::path after = scratch.Dir() / "after.png";
    std::istringstream script("tick\ndump\ntick 5\nframe " + after.string() + "\n");
    EXPECT_EQ(RunScript(script, full, err), 2);
    EXPECT_EQ(err.str(), "cannot write the output\n");
    EXPECT_FALSE(fs::exists(after)) << "the script ran on after its output failed";

    // A bad line in a file is reported as in a script from stdin.
    WriteAll(scratch.Dir() / "bad.txt", "tick\n\njump\n");
    Outcome o = RunHeadless(scratch.Dir(), {{"bad.txt"}, ""});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "line 3: unknown command 'jump'\n");
}

// --help and --version answer on stdout and run nothing; an unknown option
// is one line on stderr; after "--" a name that starts with '-' is a script,
// and so is a lone "-", which is no option.
TEST(HeadlessBadInput, HelpVersionAndUnknownOptions) {
    Scratch scratch;
    WriteAll(scratch.Dir() / "-odd.txt", "dump\n");
    WriteAll(scratch.Dir() / "-", "dump\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* out;  // the start of stdout
        const char* err;  // all of stderr
    };
    const Case table[] = {
        {"help", {"--help"}, 0, "usage: korvane-headless [SCRIPT]\n", ""},
        {"version", {"--version"}, 0, "korvane-headless " KORVANE_VERSION "\n", ""},
        {"help after a script", {"x.txt", "--help"}, 0, "usage:", ""},
        {"unknown long option", {"--record", "x"}, 2, "",
         "korvane-headless: unknown option \"--record\" (korvane-headless --help lists the options)\n"},
        {"unknown short option", {"-x"}, 2, "",
         "korvane-headless: unknown option \"-x\" (korvane-headless --help lists the options)\n"},
        {"a script after --", {"--", "-odd.txt"}, 0, "{\"PosX\":", ""},
        {"a lone - is a script's name", {"-"}, 0, "{\"PosX\":", ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Outcome o = RunHeadless(scratch.Dir(), {c.args, "tick\n"});
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out.rfind(c.out, 0), 0u) << o.out.substr(0, 100);
        EXPECT_EQ(o.err, c.err);
    }
    EXPECT_EQ(RunHeadless(scratch.Dir(), {{"--version"}, ""}).out, "korvane-headless " KORVANE_VERSION "\n");
}

// A frame that cannot be written stops the run at its line and leaves no file
// behind, not even a partly written one; and what stood at the path before
// (a directory, a pipe, a link) still stands there as it was.
TEST(HeadlessBadInput, FramesThatCannotBeWrittenLeaveNothing) {
    struct Case {
        const char* name;
        const char* path;
        long fileSizeLimit;
    };
    const Case table[] = {
        {"a missing directory", "missing/frame.png", -1},
        {"a directory", "folder", -1},
        {"the current directory", ".", -1},
        {"below a file", "plain.txt/frame.png", -1},
        {"a named pipe", "pipe", -1},
        {"a symbolic link", "link.png", -1},
        {"the disk full after a few bytes", "frame.png", 200},
    };
    for (const Case& c : table) {
        Scratch scratch;
        const fs::path& d = scratch.Dir();
        fs::create_directory(d / "folder");
        WriteAll(d / "plain.txt", "x");
        ASSERT_EQ(mkfifo((d / "pipe").c_str(), 0644), 0);
        fs::create_symlink("plain.txt", d / "link.png");
        const std::vector<std::string> before = scratch.Entries();
        Outcome o = RunHeadless(d, {{}, "tick 2\nframe "s + c.path + "\ndump\n", c.fileSizeLimit});
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(o.exited) << "killed by signal " << o.status;
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err.rfind("line 2: ", 0), 0u) << o.err;
        EXPECT_EQ(Lines(o.err), 1) << o.err;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(scratch.Entries(), before);
        EXPECT_TRUE(fs::is_directory(d / "folder") && fs::is_empty(d / "folder"));
        EXPECT_TRUE(fs::is_fifo(d / "pipe"));
        EXPECT_TRUE(fs::is_symlink(d / "link.png"));
        EXPECT_EQ(ReadAll(d / "plain.txt"), "x");
    }
}

// A run killed in the middle of writing a frame leaves nothing of it: no
// temporary file, and an older frame of that name as it was.
TEST(HeadlessFrames, AKillDuringTheWriteLeavesNothing) {
    for (const FileSystem& fsys : FileSystems())
        for (bool older : {false, true}) {
            Scratch scratch;
            const fs::path& d = scratch.Dir();
            if (older) WriteAll(d / "frame.png", "older");
            const std::vector<std::string> before = scratch.Entries();
            Launch launch{{}, "tick 2\nframe frame.png\n", 200};
            launch.killedAtLimit = true;  // the kernel kills it at the 201st byte
            launch.env = fsys.env;
            Outcome o = RunHeadless(d, launch);
            SCOPED_TRACE(std::string(fsys.name) + (older ? ", over an older frame" : ", a new frame"));
            EXPECT_FALSE(o.exited);
            EXPECT_EQ(o.status, SIGXFSZ);
            EXPECT_EQ(scratch.Entries(), before);
            if (older) {
                EXPECT_EQ(ReadAll(d / "frame.png"), "older");
            }
        }
}

// Without unnamed files, a run killed outright (SIGKILL) in the middle of a
// frame leaves its temporary, PATH.partial-PID, beside the older frame; the
// next frame written to that path removes it, and only what a process now
// gone left there for that path.
TEST(HeadlessFrames, TheNextFrameRemovesWhatARunKilledOutrightLeft) {
    if (!*KORVANE_NO_TMPFILE) GTEST_SKIP() << "no preloading through an emulator";
    const FileSystem fsys = FileSystems().back();
    Scratch scratch;
    const fs::path& d = scratch.Dir();
    WriteAll(d / "frame.png", "older");
    WriteAll(d / "frame.png.partial-1", "of a process that lives");
    Launch killed{{}, "tick\nframe frame.png\n"};
    killed.env = fsys.env;
    killed.env.push_back({"KORVANE_KILL_IN_WRITE", "1"});
    Outcome o = RunHeadless(d, killed);
    ASSERT_FALSE(o.exited);
    ASSERT_EQ(o.status, SIGKILL);
    std::vector<std::string> left = scratch.Entries();
    ASSERT_EQ(left.size(), 3u);
    const std::string leftover = left[1] == "frame.png.partial-1" ? left[2] : left[1];
    ASSERT_EQ(leftover.rfind("frame.png.partial-", 0), 0u) << leftover;
    EXPECT_EQ(ReadAll(d / "frame.png"), "older");
    fs::copy_file(d / leftover, d / ("other.png.partial-" + leftover.substr(18)));  // another path's

    Launch next{{}, "tick\nframe frame.png\n"};
    next.env = fsys.env;
    o = RunHeadless(d, next);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"frame.png", "frame.png.partial-1",
                                                           "other.png.partial-" + leftover.substr(18)}));
    EXPECT_GT(fs::file_size(d / "frame.png"), 1000u);
}

// A new frame gets 0666 less the umask, as any new file; a frame written over
// an older one leaves it the mode it had.
TEST(HeadlessFrames, ANewFileTakesTheUmaskAReplacedOneKeepsItsMode) {
    struct Case {
        const char* name;
        int mask;
        int older;  // the mode of the file there before, or -1: none
        int expected;
    };
    const Case table[] = {
        {"new, umask 022", 022, -1, 0644},
        {"new, umask 077", 077, -1, 0600},
        {"new, umask 0", 0, -1, 0666},
        {"over a private file", 022, 0600, 0600},
        {"over a group-readable file", 022, 0640, 0640},
        {"over a file everyone may write, umask 077", 077, 0666, 0666},
        {"over a set-user file: the permissions only", 022, 04755, 0755},
        {"over a set-group file: the permissions only", 022, 02640, 0640},
    };
    for (const FileSystem& fsys : FileSystems())
        for (const Case& c : table) {
            Scratch scratch;
            const fs::path path = scratch.Dir() / "frame.png";
            if (c.older >= 0) {
                WriteAll(path, "older");
                ASSERT_EQ(chmod(path.c_str(), mode_t(c.older)), 0);
            }
            Launch launch{{}, "tick\nframe frame.png\n"};
            launch.mask = c.mask;
            launch.env = fsys.env;
            Outcome o = RunHeadless(scratch.Dir(), launch);
            SCOPED_TRACE(std::string(fsys.name) + ", " + c.name);
            ASSERT_EQ(o.status, 0) << o.err;
            struct stat st;
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode_t(c.expected));
            EXPECT_GT(st.st_size, 1000);
            EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"frame.png"});
        }
}

// A file the user could not write to in place is not replaced either: run
// as a plain user, a frame over the user's own file of mode 0444 stops the
// run with the system's reason and leaves the file as it was. Root may
// write every file, as with the shell's ">": its frame replaces that file,
// which keeps its mode and its owner.
TEST(HeadlessFrames, AFileTheUserMayNotWriteIsNotReplaced) {
    for (const FileSystem& fsys : FileSystems()) {
        SCOPED_TRACE(fsys.name);
        Scratch scratch;
        const fs::path& d = scratch.Dir();
        const fs::path path = d / "frame.png";
        WriteAll(path, "older");
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(chmod(d.c_str(), 0777), 0);
            ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
        }
        Launch user{{}, "tick\nframe frame.png\ndump\n"};
        user.env = fsys.env;
        user.uid = Nobody;
        Outcome o = RunHeadless(d, user);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "line 2: cannot write 'frame.png': " + std::string(std::strerror(EACCES)) + "\n");
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(ReadAll(path), "older");
        EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"frame.png"});
        if (!root) continue;

        Launch asRoot{{}, "tick\nframe frame.png\n"};
        asRoot.env = fsys.env;
        o = RunHeadless(d, asRoot);
        EXPECT_EQ(o.status, 0) << o.err;
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(st.st_uid, uid_t(Nobody));
        EXPECT_GT(st.st_size, 1000);
    }
}

// A frame that root writes over a user's file stays the user's: owner, group
// and mode as they were, so that the user can still read it and write the
// next frame there; a file of root's own in a user's group keeps that group.
TEST(HeadlessFrames, RootKeepsTheOwnerAndTheGroupOfAReplacedFile) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    const struct {
        const char* name;
        int uid, gid;
    } cases[] = {
        {"a user's file", Nobody, Nobody},
        {"root's file in a user's group", 0, Nobody},
    };
    for (const FileSystem& fsys : FileSystems())
        for (const auto& c : cases) {
            SCOPED_TRACE(fsys.name + std::string(", ") + c.name);
            Scratch scratch;
            const fs::path& d = scratch.Dir();
            const fs::path path = d / "frame.png";
            ASSERT_EQ(chmod(d.c_str(), 0777), 0);
            WriteAll(path, "older");
            ASSERT_EQ(chmod(path.c_str(), 0640), 0);
            ASSERT_EQ(chown(path.c_str(), uid_t(c.uid), gid_t(c.gid)), 0);
            Launch launch{{}, "tick\nframe frame.png\n"};
            launch.env = fsys.env;
            Outcome o = RunHeadless(d, launch);
            ASSERT_EQ(o.status, 0) << o.err;
            struct stat st;
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, uid_t(c.uid));
            EXPECT_EQ(st.st_gid, gid_t(c.gid));
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            EXPECT_GT(st.st_size, 1000);
            if (c.uid != Nobody) continue;

            Launch user{{}, "tick 2\nframe frame.png\n"};  // and the user writes the next one
            user.env = fsys.env;
            user.uid = Nobody;
            o = RunHeadless(d, user);
            EXPECT_EQ(o.status, 0) << o.err;
            EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"frame.png"});
        }
}

// A frame over a file with a second hard link replaces the path's file with
// a new one, written whole; the other name keeps the older picture.
TEST(HeadlessFrames, ASecondHardLinkKeepsTheOlderPicture) {
    for (const FileSystem& fsys : FileSystems()) {
        SCOPED_TRACE(fsys.name);
        Scratch scratch;
        const fs::path& d = scratch.Dir();
        WriteAll(d / "frame.png", "older");
        fs::create_hard_link(d / "frame.png", d / "kept.png");
        Launch launch{{}, "tick\nframe frame.png\n"};
        launch.env = fsys.env;
        Outcome o = RunHeadless(d, launch);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(ReadAll(d / "kept.png"), "older");
        EXPECT_GT(fs::file_size(d / "frame.png"), 1000u);
        EXPECT_EQ(fs::hard_link_count(d / "frame.png"), 1u);
        EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"frame.png", "kept.png"}));
    }
}

// The message of a frame that cannot be written shows the path as the other
// messages show a word, quoted, escaped and cut short, and the system's
// reason.
TEST(HeadlessFrames, AFailureQuotesThePathAndGivesTheSystemsReason) {
    const std::string escape = "missing/\x1b[2J\x1b]0;title\x07" + std::string(300, 'a') + ".png";
    struct Case {
        const char* name;
        std::string path;
        long fileSizeLimit;
        std::string expected;
    };
    const Case table[] = {
        {"terminal codes in a long path", escape, -1,
         "line 2: cannot write 'missing/\\x1b[2J\\x1b]0;title\\x07" + std::string(18, 'a') + "...': " + std::string(std::strerror(ENOENT))},
        {"no such directory", "nowhere/frame.png", -1,
         "line 2: cannot write 'nowhere/frame.png': " + std::string(std::strerror(ENOENT))},
        {"the file size limit", "frame.png", 200,
         "line 2: cannot write 'frame.png': " + std::string(std::strerror(EFBIG))},
    };
    for (const Case& c : table) {
        Scratch scratch;
        Outcome o = RunHeadless(scratch.Dir(), {{}, "tick\nframe " + c.path + "\n", c.fileSizeLimit});
        SCOPED_TRACE(c.name);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, c.expected + "\n");
        EXPECT_TRUE(scratch.Entries().empty());
    }
}

// ---- Sound runs ---------------------------------------------------------

TEST(Headless, TheSameScriptGivesTheSameBytesEveryTime) {
    const std::string demo =  // the Footmen sent down into the battle
        "move 339 10\ndown 0 0\nmove 339 10\nup 339 10\nkey m\nmove 170 120\ndown 170 120\n"
        "up 170 120\ntick 400\ndump\n";
    const std::string busy =
        "move 100 10\ndown 0 0\nmove 339 30\nup 339 30\nkey o\nkey m\nmove 200 300\ndown 200 300\n"
        "up 200 300\ntick 150\ndump\nmove 90 50\ndown 90 50\nup 90 50\nkey v\ntick 160\ndump\n"
        "move 10 10\ndown 10 10\nmove 330 330\nup 330 330\nkey a\nmove 170 170\ndown 170 170\n"
        "up 170 170\ntick 300\ndump\nframe end.png\n";
    Outcome first = RunScriptText(demo), second = RunScriptText(demo);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_GT(first.out.size(), 1000u);
    EXPECT_TRUE(first.out == second.out) << "two runs of the demo differ";

    // The second run from a file: the same bytes as from stdin, and the same
    // picture.
    Scratch a, b;
    WriteAll(b.Dir() / "busy.txt", busy);
    first = RunHeadless(a.Dir(), {{}, busy});
    second = RunHeadless(b.Dir(), {{"busy.txt"}, ""});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Lines(first.out), 3);
    EXPECT_TRUE(first.out == second.out) << "two runs of the busy script differ";
    const std::string png = ReadAll(a.Dir() / "end.png");
    EXPECT_GT(png.size(), 1000u);
    EXPECT_TRUE(png == ReadAll(b.Dir() / "end.png")) << "the two frames differ";
}

// Run twice: with the fonts of the machine, and with a font configuration
// that knows no font at all, where one line on stderr says so and the game
// goes on without text.
// The glyphs are built into the program: a machine without any font draws
// the same picture, text and all, and has nothing to say about it.
TEST(Headless, FrameWritesThePictureWithTheSameTextWithoutAnyFont) {
    Scratch scratch;
    const fs::path dir = scratch.Dir();
    WriteAll(dir / "empty.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    for (bool fonts : {true, false}) {
        SCOPED_TRACE(fonts ? "with fonts" : "without fonts");
        const std::string png = fonts ? "a.png" : "b.png";
        Launch launch{{}, "tick\ntick\nframe " + png + "\n"};
        if (!fonts) launch.env = {{"FONTCONFIG_FILE", (dir / "empty.conf").string()}, {"XDG_CACHE_HOME", dir.string()}};
        const Outcome o = RunHeadless(dir, launch);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        const std::string bytes = ReadAll(dir / png);
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x02\x12\0\0\x01\x54", 8));  // 530 x 340
        EXPECT_EQ(int(bytes[24]), 8);  // 8 bits
        EXPECT_EQ(int(bytes[25]), 2);  // RGB
    }
    EXPECT_EQ(ReadAll(dir / "a.png"), ReadAll(dir / "b.png"));
}

// The session paints a tick's picture only when it is asked for it, as the
// runner does at its frame lines; the pictures are those of painting at
// every tick, as the plain main window does: the picture of the last tick,
// also after events that changed the World since, and the surface as it was
// made before any tick. A session restored to a state shows that state.
TEST(Headless, PicturesPaintedOnDemandAreThoseOfEveryTick) {
    WindowlessClientArea client;
    using Pixels = std::vector<uint32_t>;
    auto pixels = [](const Canvas& c) { return Pixels(c.Pixels(), c.Pixels() + size_t(Canvas::Width) * Canvas::Height); };
    // The script's commands, each handed to both; the pictures at its frame lines.
    auto play = [&](const std::string& script, GameSession& session, std::vector<Pixels>* plain) {
        TForm1 every(client, TestAssets());
        every.FormCreate();
        std::vector<Pixels> frames;
        std::istringstream in(script);
        ScriptCommand c;
        std::string error;
        while (ReadCommand(in, c, error)) {
            EXPECT_EQ(error, "");
            if (c.op == ScriptCommand::Tick)
                for (int32_t i = 0; i < c.x; i++) {
                    session.Tick();
                    if (every.Timer1Timer()) every.PaintFrame();
                }
            if (CommandOf(c.op).reach == CommandReach::Event) {
                session.Event(c);
                if (c.op == ScriptCommand::Down) every.Image1MouseDown(c.x, c.y);
                if (c.op == ScriptCommand::Move) every.Image1MouseMove(c.x, c.y);
                if (c.op == ScriptCommand::Up) every.Image1MouseUp(c.x, c.y);
                if (c.op == ScriptCommand::Key) every.FormKeyPress(char(c.x));
            }
            if (c.op == ScriptCommand::Frame) {
                frames.push_back(pixels(session.Picture()));
                if (plain) plain->push_back(pixels(every.Image1));
            }
        }
        EXPECT_TRUE(session.State().world == every.world);
        return frames;
    };
    const char* scripts[] = {
        "frame blank\ntick\nframe first\n",
        // A drag under way and its end, an order, the selection: each event
        // after the tick changes what a new picture would show.
        "tick 3\nmove 80 40\ndown 80 40\nmove 339 79\nframe held\nup 339 79\nkey v\nframe selected\n"
        "tick 2\nframe trained\nframe again\nkey s\nmove 0 0\ndown 0 0\nup 0 0\nframe unselected\n",
        "move 10 10\ndown 10 10\nmove 300 300\ntick 2\nframe dragged\nkey m\nmove 100 100\ndown 100 100\n"
        "up 100 100\ntick 40\nmove 5 5\nframe walked\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        GameSession session(client, TestAssets());
        session.Create();
        std::vector<Pixels> plain;
        EXPECT_TRUE(play(script, session, &plain) == plain);
        ASSERT_FALSE(plain.empty());
    }
}

// The values of one field in a dump, by slot or fog cell, or one scalar.
std::vector<std::string> Field(const std::string& dump, const std::string& name) {
    std::vector<std::string> values;
    size_t at = dump.find("\"" + name + "\":");
    if (at == std::string::npos) return values;
    at += name.size() + 3;
    bool array = dump[at] == '[';
    size_t end = dump.find(array ? ']' : ',', at);
    std::string body = dump.substr(at + array, end - at - array);
    std::stringstream s(body);
    for (std::string v; std::getline(s, v, ',');) values.push_back(v);
    return values;
}

TEST(Headless, SixThousandTicksPlayAWholeGame) {
    Outcome o = RunScriptText("tick 6000\ndump\n");
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(Lines(o.out), 1);
    const auto inUse = Field(o.out, "InUse"), enemy = Field(o.out, "Enemy"),
               state = Field(o.out, "State"), life = Field(o.out, "Life");
    ASSERT_EQ(inUse.size(), 290u);
    int enemiesLeft = 0, enemiesHurt = 0;
    for (int s = 0; s < 290; s++) {
        if (inUse[s] != "true") continue;
        EXPECT_EQ(enemy[s], "true") << "slot " << s << ": the enemy marched on every own unit";
        EXPECT_EQ(state[s], "0") << "slot " << s << ": with nobody left to fight, the enemy stands";
        enemiesLeft++;
        if (life[s] != "30") enemiesHurt++;
    }
    EXPECT_LT(enemiesLeft, 34) << "the Footmen killed some of the enemy";
    EXPECT_GT(enemiesLeft, 0);
    EXPECT_GT(enemiesHurt, 0);
}

}  // namespace

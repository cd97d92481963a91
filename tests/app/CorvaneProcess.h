#pragma once
// Runs the built corvane executable as a child process for end-to-end tests: a fresh
// data directory per test, stdout and stderr captured, the exit status returned.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace AppTest {

struct ProcessResult {
    int exitCode = -1;  // -1: did not exit normally (signal)
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A temporary directory removed with everything in it when the object goes.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-app-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        _path = made ? std::filesystem::path(made) : std::filesystem::path();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::filesystem::path p = _path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path _path;
};

// Runs CORVANE_EXE with `args`; `env` entries are added to (or, with an empty value,
// removed from) this process's environment.
inline ProcessResult RunCorvane(const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env = {}) {
    TempDir io;
    const std::string outFile = (io / "stdout").string();
    const std::string errFile = (io / "stderr").string();

    std::vector<std::string> argStore{CORVANE_EXE};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::string name = entry.substr(0, entry.find('='));
        if (!env.count(name))
            envStore.push_back(entry);
    }
    for (auto& [k, v] : env) {
        if (!v.empty())
            envStore.push_back(k + "=" + v);
    }
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    ProcessResult result;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.err = "could not start " + argStore[0];
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

// The lines of `text` that contain `needle`, in order.
inline std::vector<std::string> LinesWith(const std::string& text, const std::string& needle) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(needle) != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

// Index of the first line at or after `from` containing `needle`, or -1.
inline int FindLine(const std::vector<std::string>& lines, const std::string& needle,
                    int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].find(needle) != std::string::npos)
            return i;
    }
    return -1;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The store section of a dump as key → value.
inline std::map<std::string, nlohmann::json> StoreValues(const nlohmann::json& dump,
                                                         const std::string& store = "kv") {
    std::map<std::string, nlohmann::json> values;
    for (const auto& e : dump.at("store")) {
        if (e.at("store") == store)
            values[e.at("key").get<std::string>()] = e.at("value");
    }
    return values;
}

}  // namespace AppTest

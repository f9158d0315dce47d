// The runner's frames as files on Windows: the picture goes to
// PATH.partial-PID beside the target, which then takes the target's place
// in one call, so that a failure leaves the older file as it was. Names are
// UTF-8, as the command line and the scripts give them.
#include "app/runner/FrameFile.h"

#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

namespace {

// The system's reason in the words the runner prints on every system
// ("Permission denied"); an error of no C name in the system's own.
std::string Reason(DWORD e) {
    switch (e) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return std::strerror(EACCES);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return std::strerror(ENOENT);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::strerror(ENOSPC);
    case ERROR_FILENAME_EXCED_RANGE: return std::strerror(ENAMETOOLONG);
    case ERROR_INVALID_NAME: return std::strerror(EINVAL);
    default: break;
    }
    char text[256];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, e, 0, text,
                             sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == '.')) n--;
    return n > 0 ? std::string(text, n) : "error " + std::to_string(e);
}

bool Wide(const std::string& utf8, std::wstring& wide) {
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (n <= 0) return false;
    wide.assign(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), n);
    return true;
}

// The temporary file being written, for the handler below.
wchar_t pendingPath[32768];
volatile std::sig_atomic_t pending = 0;

void RemovePendingAndEnd(int sig) {
    if (pending) DeleteFileW(pendingPath);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// While it lives, Ctrl+C or a SIGTERM that would end the program first
// removes the temporary file; signals the program handles are left to it.
class RemoveOnSignal {
public:
    RemoveOnSignal() {
        for (int i = 0; i < 2; i++) {
            old_[i] = std::signal(Signals[i], RemovePendingAndEnd);
            if (old_[i] != SIG_DFL) std::signal(Signals[i], old_[i]);
        }
    }
    ~RemoveOnSignal() {
        for (int i = 0; i < 2; i++)
            if (old_[i] == SIG_DFL) std::signal(Signals[i], SIG_DFL);
    }

private:
    static constexpr int Signals[2] = {SIGINT, SIGTERM};
    void (*old_[2])(int);
};

// What a program killed outright while writing a frame to path left beside
// it: PATH.partial-PID of a process that is gone.
void RemoveLeftovers(const std::wstring& path) {
    const std::wstring prefix = path + L".partial-";
    const size_t slash = path.find_last_of(L"/\\:");
    const std::wstring dir = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((prefix + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    const std::wstring namePrefix = prefix.substr(dir.size());
    do {
        const std::wstring name = found.cFileName;
        if (name.size() <= namePrefix.size() || name.compare(0, namePrefix.size(), namePrefix) != 0) continue;
        const std::wstring digits = name.substr(namePrefix.size());
        if (digits.size() > 9 || digits.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        const DWORD pid = DWORD(std::stoul(digits));
        if (pid == GetCurrentProcessId()) continue;
        if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
            DWORD code = 0;
            const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
            CloseHandle(process);
            if (running) continue;
        } else if (GetLastError() != ERROR_INVALID_PARAMETER) {
            continue;  // a process of another user's, or none to ask about
        }
        DeleteFileW((dir + name).c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

}  // namespace

bool SaveFrame(const std::string& path, const PngPixels& pixels, std::string& why) {
    why.clear();
    if (path.empty()) {
        why = "empty path";
        return false;
    }
    std::wstring target;
    if (!Wide(path, target)) {
        why = std::strerror(EINVAL);  // not UTF-8
        return false;
    }
    // Only a plain file is ever replaced, never a directory, a link or a
    // device, and only one that is not read-only.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))) {
        why = "not a regular file";
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
        why = std::strerror(EACCES);
        return false;
    }
    std::vector<uint8_t> file;
    if (!EncodePng(pixels, file, why)) return false;

    const std::wstring temp = target + L".partial-" + std::to_wstring(GetCurrentProcessId());
    if (temp.size() + 1 > std::size(pendingPath)) {
        why = std::strerror(ENAMETOOLONG);
        return false;
    }
    RemoveLeftovers(target);
    RemoveOnSignal cleanup;
    DeleteFileW(temp.c_str());  // a name of this process's is no other's
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        why = Reason(GetLastError());
        return false;
    }
    std::memcpy(pendingPath, temp.c_str(), (temp.size() + 1) * sizeof(wchar_t));
    pending = 1;
    for (size_t done = 0; done < file.size() && why.empty();) {
        DWORD n = 0;
        const DWORD ask = DWORD(std::min<size_t>(file.size() - done, 1u << 30));
        if (!WriteFile(h, file.data() + done, ask, &n, nullptr)) why = Reason(GetLastError());
        else if (n == 0) why = "nothing written";
        done += n;
    }
    if (!CloseHandle(h) && why.empty()) why = Reason(GetLastError());
    if (why.empty() && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        why = Reason(GetLastError());
    if (!why.empty()) DeleteFileW(temp.c_str());
    pending = 0;
    return why.empty();
}

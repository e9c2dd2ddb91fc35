// RunProgram on Windows: CreateProcessW with the standard handles given to files, in a
// directory. (Running as another user has no counterpart here.)
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/engine_run.h"

namespace dravlin::test {

// One argument as the C library of the started program splits its command line again: quoted,
// with the backslashes before a quote doubled.
inline std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(2 * backslashes, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

// The program's path as the build wrote it; a cross build run under Wine names it by a path
// of the build host, which Wine reaches through its drive Z:.
inline std::wstring ProgramPath() {
    std::wstring path = std::filesystem::path(DRAVLIN_PROGRAM).wstring();
    if (path.starts_with(L"/")) path = L"Z:" + path;
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

inline HANDLE InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(std::filesystem::path(path).wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

inline ProgramRun RunProgram(const std::string& directory, const std::vector<std::string>& args,
                             const Streams& streams = {}) {
    TempDir scratch;
    const std::string errFile = scratch.File("err");
    const std::string outFile = streams.stdoutFile.value_or(scratch.File("out"));
    const std::wstring program = ProgramPath();
    std::wstring commandLine = QuotedArgument(program);
    for (const std::string& arg : args) commandLine += L" " + QuotedArgument(std::filesystem::path(arg).wstring());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = InheritableFile(outFile, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = streams.closeStderr ? nullptr : InheritableFile(errFile, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    ProgramRun run;
    const std::wstring cwd = std::filesystem::path(directory).wstring();
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, cwd.c_str(), &startup,
                       &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) run.status = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    if (std::filesystem::exists(errFile)) run.err = ReadFile(errFile);
    if (!streams.stdoutFile && std::filesystem::exists(outFile)) run.out = ReadFile(outFile);
    return run;
}

}  // namespace dravlin::test

/*
 * Carries out the platform layer on Windows through the wide-character Win32 API and the C
 * runtime. Every path goes through Wide, and so NativePath, which converts each part from UTF-8 or
 * Windows-1252 to UTF-16; CorePath gives names back as UTF-8. ReadOnlyFile keeps a HANDLE in its
 * integer Handle, with -1 standing for INVALID_HANDLE_VALUE. Replacement rests on MoveFileExW, the
 * read-only attribute and a trial open for writing. The console control handler takes an SRW lock
 * exclusively, so it waits while any thread holds interrupts, since holds take that lock shared.
 */
#include "platform/Platform.h"

#include "model/TextCodec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cwchar>
#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace orlamo::platform {

namespace fs = std::filesystem;

namespace {

// Two calls: the first gives the length in UTF-16 units and the second fills the string. An empty
// input returns early because a length of 0 makes MultiByteToWideChar fail.
std::wstring WideFromUtf8(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// The same two-call pattern in the other direction.
std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// Every Win32 call in this file takes its path from here, so all of them read 8-bit paths by
// NativePath's rule.
std::wstring Wide(const std::string& path) {
    return NativePath(path).wstring();
}

// INVALID_HANDLE_VALUE is (HANDLE)-1, which is why -1 marks a ReadOnlyFile with nothing open.
HANDLE AsHandle(std::intptr_t value) {
    return reinterpret_cast<HANDLE>(value);
}

// The system handle under a C stream; the stream keeps owning it.
HANDLE StreamHandle(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

// Opens a file or folder only to look at it; links are followed.
HANDLE OpenToLookAt(const std::string& path) {
    // FILE_READ_ATTRIBUTES with every share mode opens files that others have open, and
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder. The caller closes the
    // handle.
    return ::CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Consoles, pipes and devices are not disk files and count as Other before their information is
// asked for; a failed query gives Missing.
FileType TypeOfHandle(HANDLE handle) {
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return FileType::Other; // a console, a pipe, a device
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return FileType::Missing;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileType::Directory
                                                                   : FileType::Regular;
}

// The attributes a replacement takes over from the file it replaces (read-only never: such a
// file is not replaced).
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

} // namespace

// Each part of the path on its own: a folder named in UTF-8 on the command line may hold a file
// whose Windows-1252 name came from an archive.
fs::path NativePath(std::string_view path) {
    // The loop runs while start <= size so that the part after the last separator, even an empty
    // one, is converted: for "a/b" the parts are "a" and "b" with '/' kept between them, and start
    // ends at 4. A part that is valid UTF-8 is kept, any other goes through Windows1252ToUtf8, so
    // the whole is UTF-8 for WideFromUtf8.
    std::string utf8;
    utf8.reserve(path.size());
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsPathSeparator(path[end]))
            ++end;
        const std::string_view part = path.substr(start, end - start);
        if (text::IsValidUtf8(part))
            utf8 += part;
        else
            utf8 += text::Windows1252ToUtf8(part);
        if (end < path.size())
            utf8 += path[end];
        start = end + 1;
    }
    return fs::path(WideFromUtf8(utf8));
}

// The UTF-16 name as UTF-8; NativePath reads each such part back as UTF-8.
std::string CorePath(const fs::path& path) {
    return Utf8FromWide(path.native());
}

bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string ShownPath(std::string_view path) {
    std::string shown(path);
    std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (Handle != -1)
        ::CloseHandle(AsHandle(Handle));
}

bool ReadOnlyFile::Open(const std::string& path) {
    const std::wstring wide = Wide(path);
    // Every share mode lets other programs read, write, rename or delete the file while it is open
    // here. Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened, so a failure is first
    // checked for a folder.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Saved first, because GetFileAttributesW may change the last error.
        const DWORD why = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            Why = OpenError::IsDirectory;
        else if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND)
            Why = OpenError::NotFound;
        else
            Why = OpenError::Other;
        return false;
    }
    Handle = reinterpret_cast<std::intptr_t>(handle);
    Why = OpenError::None;
    return true;
}

FileType ReadOnlyFile::Type() const {
    return Handle == -1 ? FileType::Missing : TypeOfHandle(AsHandle(Handle));
}

// A failed query and an empty file both give 0.
std::uint64_t ReadOnlyFile::Size() const {
    LARGE_INTEGER size{};
    if (Handle == -1 || !::GetFileSizeEx(AsHandle(Handle), &size) || size.QuadPart < 0)
        return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

// The 64-bit position is split into the OVERLAPPED's two 32-bit halves, and each ReadFile asks for
// at most 1 GiB (0x40000000) because its count is a DWORD: 3 GiB takes three calls. A call that
// fails or reads 0 bytes, at the end of the file, ends the loop with what was read.
std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t position = offset + done;
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        const std::size_t left = count - done;
        const DWORD piece = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD got = 0;
        if (!::ReadFile(AsHandle(Handle), bytes + done, piece, &got, &at) || got == 0)
            break;
        done += got;
    }
    return done;
}

bool ReadOnlyFile::CopyRestInside(std::FILE*) {
    return false; // the caller's own loop copies
}

// One ReadFile of at most 1 GiB, so a larger count comes back short and the caller reads again.
// End of file shows as success with 0 bytes or as ERROR_HANDLE_EOF, and both give 0.
long long ReadOnlyFile::Read(void* buffer, std::size_t count) {
    const DWORD piece = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
    DWORD got = 0;
    if (!::ReadFile(AsHandle(Handle), buffer, piece, &got, nullptr))
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return static_cast<long long>(got);
}

// The open follows links; any failure to open gives Missing.
FileType TypeOf(const std::string& path) {
    const HANDLE handle = OpenToLookAt(path);
    if (handle == INVALID_HANDLE_VALUE)
        return FileType::Missing;
    const FileType type = TypeOfHandle(handle);
    ::CloseHandle(handle);
    return type;
}

// A volume serial number with the file index, split into two halves, names one file; a path that
// cannot be opened makes the answer false.
bool SameExistingFile(const std::string& a, const std::string& b) {
    auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        const HANDLE handle = OpenToLookAt(path);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
        ::CloseHandle(handle);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return identity(a, first) && identity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

// The mode is ASCII, so converting it as UTF-8 gives the same letters.
std::FILE* OpenStream(const std::string& path, const char* mode) {
    const std::wstring wideMode = WideFromUtf8(mode);
    return ::_wfopen(Wide(path).c_str(), wideMode.c_str());
}

std::FILE* CreateNewFile(const std::string& path) {
    const HANDLE handle =
        ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CREATE_NEW fails when the file exists, which becomes EEXIST; every other failure is reported
    // as EACCES.
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD why = ::GetLastError();
        errno = why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
        return nullptr;
    }
    // Once _open_osfhandle succeeds the descriptor owns the handle, so a later failure closes the
    // descriptor instead; either way the file just made is deleted, so that a failed call leaves
    // no file behind.
    const int descriptor = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
    if (descriptor < 0) {
        ::CloseHandle(handle);
        ::DeleteFileW(Wide(path).c_str());
        errno = EACCES;
        return nullptr;
    }
    std::FILE* stream = ::_fdopen(descriptor, "wb");
    if (!stream) {
        ::_close(descriptor);
        ::DeleteFileW(Wide(path).c_str());
        errno = EACCES;
    }
    return stream;
}

// _fseeki64 takes a signed 64-bit offset, so larger ones are refused.
bool SeekStream(std::FILE* stream, std::uint64_t offset) {
    return offset <= static_cast<std::uint64_t>(INT64_MAX) &&
           ::_fseeki64(stream, static_cast<long long>(offset), SEEK_SET) == 0;
}

// Leaves the stream at its end.
std::optional<std::uint64_t> StreamSize(std::FILE* stream) {
    if (::_fseeki64(stream, 0, SEEK_END) != 0)
        return std::nullopt;
    const long long end = ::_ftelli64(stream);
    if (end < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(end);
}

bool FlushToDisk(std::FILE* stream) {
    return ::FlushFileBuffers(StreamHandle(stream)) != 0;
}

// FlushFileBuffers needs a handle with write access, so each file is opened for writing to flush
// it. There is one flush per file here, and the first failure ends the call.
bool FlushFilesToDisk(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const HANDLE handle =
            ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        const bool flushed = ::FlushFileBuffers(handle) != 0;
        ::CloseHandle(handle);
        if (!flushed)
            return false;
    }
    return true;
}

// One rename on the volume: readers see the old file or the new one. Written through, so that
// the new name is on the disk when this returns.
bool MoveIntoPlace(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move would fail whenever to exists.
    return ::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool MakeHardLink(const std::string& existing, const std::string& link) {
    // CreateHardLinkW takes the new name first and the existing file second.
    return ::CreateHardLinkW(Wide(link).c_str(), Wide(existing).c_str(), nullptr) != 0;
}

bool RemoveFile(const std::string& path) {
    return ::DeleteFileW(Wide(path).c_str()) != 0;
}

// A symbolic link is followed to the file it names when that exists; a link to a file still to
// be made is written over as it is.
std::string FollowLinks(const std::string& path) {
    // A name whose attributes cannot be read, or that is not a reparse point, is returned as it
    // is.
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return path;
    const HANDLE handle = OpenToLookAt(path);
    // The open follows the link; ERROR_CANT_RESOLVE_FILENAME gives empty, while any other failure,
    // such as a target not made yet, keeps path.
    if (handle == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_CANT_RESOLVE_FILENAME ? std::string() : path;
    std::wstring final(32768, L'\0');
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(handle);
    // GetFinalPathNameByHandleW returns 0 on failure, or the size it needs when the name does not
    // fit the 32768 characters; either keeps path.
    if (length == 0 || length >= final.size())
        return path;
    // Trimmed to the returned length, without the terminating null. Then "\\?\UNC\server\share\f"
    // loses its eight-character prefix and gains "\\", giving "\\server\share\f", and "\\?\C:\f"
    // loses four characters to give "C:\f".
    final.resize(length);
    // "\\?\C:\..." names the same file as "C:\...", which every other call here takes.
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
        final = L"\\\\" + final.substr(8);
    else if (final.rfind(L"\\\\?\\", 0) == 0)
        final = final.substr(4);
    return CorePath(fs::path(final));
}

// The read-only attribute is how a Windows user protects a file; folders and devices are never
// replaced by a file.
bool MayReplaceFile(const std::string& path) {
    const std::wstring wide = Wide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    // A name with nothing there, or with a folder missing on the way to it, counts as writable;
    // any other failure to read the attributes forbids it.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD why = ::GetLastError();
        return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND;
    }
    // A folder or a read-only file is refused on its attributes alone; TypeOf then refuses
    // anything that is not a regular disk file.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0 ||
        TypeOf(path) != FileType::Regular)
        return false;
    // The file's security may still forbid this user to write it.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only ERROR_ACCESS_DENIED forbids; any other failure of this trial open, such as a file
    // another program holds without sharing, still counts as replaceable. The handle writes
    // nothing and is closed.
    if (handle == INVALID_HANDLE_VALUE)
        return ::GetLastError() != ERROR_ACCESS_DENIED;
    ::CloseHandle(handle);
    return true;
}

std::string ReplaceableTarget(const std::string& path) {
    // For a plain name FollowLinks returns after one attribute query; an empty result, from links
    // it cannot resolve, is refused before MayReplaceFile.
    const std::string real = FollowLinks(path);
    return !real.empty() && MayReplaceFile(real) ? real : std::string();
}

void CopyPermissions(const std::string& from, std::FILE* to) {
    const DWORD attributes = ::GetFileAttributesW(Wide(from).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    FILE_BASIC_INFO info{}; // times left at zero stay as they are
    // Only the kept attributes carry over, and FILE_ATTRIBUTE_NORMAL stands for none of them: a
    // hidden, read-only file gives a hidden one.
    info.FileAttributes =
        (attributes & KeptAttributes) != 0 ? attributes & KeptAttributes : FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(StreamHandle(to), FileBasicInfo, &info, sizeof info);
}

void CopyPermissions(const std::string& from, const std::string& to) {
    // Folders, and names whose attributes cannot be read, are skipped; to gets the kept attributes
    // or FILE_ATTRIBUTE_NORMAL, as above.
    const DWORD attributes = ::GetFileAttributesW(Wide(from).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return;
    ::SetFileAttributesW(Wide(to).c_str(), (attributes & KeptAttributes) != 0
                                               ? attributes & KeptAttributes
                                               : FILE_ATTRIBUTE_NORMAL);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    // CommandLineToArgvW splits the UTF-16 command line; entry 0 is the program, so the loop
    // starts at 1, and the array is given back with LocalFree.
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) // what the runtime made of the command line is the best there is then
        return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                        : std::vector<std::string>();
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void UseBinaryStandardStreams() {
    // Both streams are flushed first, so bytes already buffered are written before the mode
    // changes.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

unsigned long ProcessId() {
    return ::GetCurrentProcessId();
}

namespace {

// Atomic because the console handler reads it on a thread of its own.
std::atomic<void (*)()> CleanUp{nullptr};
// Holders share it; the console handler, on a thread of its own, waits for it alone.
SRWLOCK HoldLock = SRWLOCK_INIT;
// Per thread: the lock is taken on the outermost hold and given back on the last release.
thread_local int HoldDepth = 0;

// The exclusive acquire waits until every thread's shared hold is released, and it is never
// released: ExitProcess follows, so a thread that tries to hold after this waits until the process
// ends. Any other event returns FALSE, passing it on to the next handler.
BOOL WINAPI CleanUpAndEnd(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        ::AcquireSRWLockExclusive(&HoldLock);
        if (void (*cleanUp)() = CleanUp.load())
            cleanUp();
        // The code Windows gives a program that Ctrl+C ends.
        ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    default:
        return FALSE;
    }
}

} // namespace

// compare_exchange_strong stores cleanUp only while CleanUp is still null, so a second call
// installs nothing.
void OnInterrupt(void (*cleanUp)()) {
    void (*none)() = nullptr;
    if (!CleanUp.compare_exchange_strong(none, cleanUp))
        return;
    ::SetConsoleCtrlHandler(CleanUpAndEnd, TRUE);
}

// The console handler runs on a thread of its own, so this converts the path as every other call
// here does.
void RemoveFileOnInterrupt(const char* path) {
    ::DeleteFileW(Wide(path).c_str());
}

// One thread cannot take an SRW lock twice, so only the outermost hold takes it shared and the
// nested ones only count.
void HoldInterrupts() {
    if (HoldDepth++ == 0)
        ::AcquireSRWLockShared(&HoldLock);
}

// A release with no hold is ignored; the last one lets a waiting handler take the lock and end the
// process.
void ReleaseInterrupts() {
    if (HoldDepth == 0 || --HoldDepth > 0)
        return;
    ::ReleaseSRWLockShared(&HoldLock);
}

} // namespace orlamo::platform

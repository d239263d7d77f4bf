#pragma once
// Whole-file reads and crash-safe replacement of small files (player records).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

enum class ReadStatus { Ok, Missing, Failed };

// Reads the whole file into out. Missing when there is no such file; Failed (with error) when it
// exists but cannot be read.
ReadStatus ReadWholeFile(const std::string& path, std::string& out, std::string& error);

// Replaces the file at path with bytes: a temporary file in the same folder is written, flushed
// and synced, renamed over the old file, and the folder is synced. A crash at any moment leaves
// either the old or the new file. On failure the old file is untouched and error says why;
// diskFull (when given) tells whether a full disk or quota was the cause.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error,
                     bool* diskFull = nullptr);

// Writes bytes to path (a file, or a device such as a pipe) and closes it. On failure error says
// why, and a regular file this call had begun is removed, so no empty or cut-off file is left.
bool WriteFile(const std::string& path, std::string_view bytes, std::string& error, bool* diskFull = nullptr);

bool FileExists(const std::string& path);
// Creates the folder and its parents when missing.
bool CreateFolders(const std::string& path, std::string& error);
bool RenameFile(const std::string& from, const std::string& to, std::string& error);

// Test hook: every read of an existing file fails with this error number (EACCES, EMFILE...;
// nullopt: reads work). Kept in the current context.
void SetReadFailureForTests(std::optional<int> errnum);

// Test hook: every atomic write fails with "No space left on device" once it has written this
// many bytes of the temporary file (nullopt: no limit). Kept in the current context.
void SetWriteLimitForTests(std::optional<size_t> bytes);

// Test hook: called with the path after each atomic write is on disk, where a process killed
// right after that write would stop (null: nothing). Kept in the current context.
void SetAfterAtomicWriteForTests(std::function<void(const std::string& path)> hook);

}  // namespace engine::platform

/*
 * Replaces files in one step and reads small ones back whole. WriteFileAtomically makes the
 * folders, fills and flushes a temporary file, then renames it over the target; the first step
 * that fails sets the error, and the temporary file is removed. Errors are reported through the
 * string and the result, with nothing thrown on purpose.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine::storage {

namespace {

// Reads errno, so it must be called before any other call can overwrite the value.
std::string Reason(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Works from the outermost missing folder inward by recursing on the parent first; an empty path
// ends the recursion for relative names. EEXIST is accepted because another process may create the
// folder between the check and mkdir.
bool MakeFolders(const std::filesystem::path& folder, std::string& error) {
  if (folder.empty()) return true;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  if (!MakeFolders(folder.parent_path(), error)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Reason("cannot create the folder", folder);
    return false;
  }
  return true;
}

// write may take just part of the data: if 4096 of 10000 bytes go out, the loop carries on with
// the remaining 5904. A call interrupted by a signal is repeated with nothing dropped.
bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::atomic<unsigned> temporaryCounter{0};

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                         FileAccess access, std::string& error) {
  const std::filesystem::path folder = file.parent_path();
  if (!MakeFolders(folder, error)) return false;
  // Unique per process and call, so that two writers never share a temporary file.
  std::filesystem::path temporary = file;
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++temporaryCounter);
  const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    error = Reason("cannot create", temporary);
    return false;
  }
  bool ok = WriteAll(fd, content);
  if (!ok) error = Reason("cannot write", temporary);
  // The flush must come before the rename, or a crash could leave the final name on a file whose
  // content never reached the disk.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = Reason("cannot flush", temporary);
  }
  // The descriptor is closed even after a failure, but a close error is not allowed to hide the
  // earlier reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = Reason("cannot close", temporary);
  }
  if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
    ok = false;
    error = Reason("cannot replace", file);
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the new content is in place, so a failure to open or flush the folder does not turn the
  // result into false.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, size_t maxBytes,
                                         std::string& error) {
  error.clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read " + file.string() + ": " + ec.message();
    return std::nullopt;
  }
  // A file of exactly maxBytes is still accepted. The size taken here is also the amount read, so
  // a file that shrinks in the meantime fails, and an empty file gives an empty string rather than
  // nullopt.
  if (size > maxBytes) {
    error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  return text;
}

}  // namespace engine::storage

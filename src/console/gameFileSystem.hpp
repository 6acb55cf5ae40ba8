#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The saved game's file in the operating system: opened, locked, read,
// added to and synced. Each system has one source file of its own that
// answers these (gameFilePosix.cpp, gameFileWindows.cpp), chosen by the
// build as the terminal's are. A file is named by the C runtime's descriptor
// on every system. Each call gives 0 when it worked, otherwise an errno value
// or one of the causes below.

// The name is that of something else than a plain file, such as a
// directory or a device, which no game is kept in.
inline constexpr int NOT_A_PLAIN_FILE = -1;
// Another program holds the file's lock.
inline constexpr int HELD_BY_ANOTHER = -2;
// Another program added to the file or cut it while the game held it: its
// length is not what the game left.
inline constexpr int CHANGED_BY_ANOTHER = -3;
// The file's name no longer leads to the file the game opened: another
// program renamed a file over it, or removed it.
inline constexpr int REPLACED_BY_ANOTHER = -4;

// Opens the file for reading and writing, creating it empty where there is
// none; a file created is on the disk, name and all, before this returns.
// From then on a write past the system's limit on a file's size fails like
// any other write, rather than ending the program in the middle of it.
int openGameFile(const std::string& path, int& fd);

// Takes the file's lock, without waiting, for as long as the file is open.
// The lock is advisory: it keeps out every other GRIMDELVE, not a reader.
int lockGameFile(int fd);

// The file's length in bytes.
int gameFileSize(int fd, std::uint64_t& size);

// Up to size bytes from the offset on into the buffer; got is 0 at the end.
int readGameFile(int fd, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got);

// 0 while the path still names the open file and the file is of the length
// given; otherwise CHANGED_BY_ANOTHER, REPLACED_BY_ANOTHER or the cause.
int checkGameFile(const std::string& path, int fd, std::uint64_t size);

// Whether the other descriptor (standard output, say) writes into the very
// same file.
bool isSameFile(int fd, int otherFd);

// Writes the bytes at the offset (the file's end) and waits until the disk
// has them. On a failure the file is cut back to the offset, so that it
// keeps what it held and never ends inside a line; no signal that a program
// can catch ends the program between the first byte and that cut.
int appendToGameFile(int fd, std::uint64_t offset, const char* bytes, std::size_t size);

// Lets go of the file and its lock.
void closeGameFile(int fd);

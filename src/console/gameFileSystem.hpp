#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The saved game's file in the operating system: opened, locked, read,
// added to and synced. Each system has one source file of its own that
// answers these (gameFilePosix.cpp, gameFileWindows.cpp), chosen by the
// build as the terminal's are. A file is named by the C runtime's descriptor
// on every system. Each call gives 0 when it worked, otherwise an errno value
// or one of the two causes below.

// The name is that of something else than a plain file, such as a
// directory or a device, which no game is kept in.
inline constexpr int NOT_A_PLAIN_FILE = -1;
// Another program holds the file's lock.
inline constexpr int HELD_BY_ANOTHER = -2;

// Opens the file for reading and writing, creating it empty where there is
// none; a file created is on the disk, name and all, before this returns.
int openGameFile(const std::string& path, int& fd);

// Takes the file's lock, without waiting, for as long as the file is open.
// The lock is advisory: it keeps out every other GRIMDELVE, not a reader.
int lockGameFile(int fd);

// The whole of the file.
int readGameFile(int fd, std::string& text);

// Writes the bytes at the offset (the file's end) and waits until the disk
// has them. On a failure the file is cut back to the offset, so that it
// keeps what it held and never ends inside a line.
int appendToGameFile(int fd, std::uint64_t offset, const char* bytes, std::size_t size);

// Lets go of the file and its lock.
void closeGameFile(int fd);

#pragma once
// A file that the run reads when it starts and rewrites when it ends (the
// INI file of the write-back), replaced as a whole and only while it is
// still the file read.  Its directory stays open from the read on, so the
// new text goes where the file was read, however its path changes; the new
// text goes to a temporary file there ("<name>.XXXXXX", the name cut short
// where both would not fit), is given the old file's owner, group, mode and
// extended attributes (where they can be given), is flushed to the disk and
// only then takes the file's name.  A symbolic link stays: the file it
// points to is replaced, in its own directory.  A failure at any step
// leaves the old file as it was.

#include <sys/stat.h>

#include <string>

#include "support/bqString.h"

class bqRewritableFile {
public:
    enum class Outcome {
        written,
        unchanged,     // the file holds the text already, and is left alone
        changed,       // the name no longer leads to the file read as it was read
        failed,        // errno tells why
        backupFailed,  // the old file could not be kept as the backup, so
                       // it stays at the name; errno tells why
    };

    bqRewritableFile() = default;
    ~bqRewritableFile();
    bqRewritableFile(bqRewritableFile const&) = delete;
    bqRewritableFile& operator=(bqRewritableFile const&) = delete;

    // Opens the file at path (used as given, links followed) to read, and
    // notes what it is.  A missing one is made empty, never over a file that
    // appeared at the name meanwhile.  False when it can be neither opened
    // nor made (errno tells why; made tells which).
    bool open(bqString const& path);
    // The file as read, open to read until close().
    int fd() const { return m_fd; }
    // Whether open made it.
    bool made() const { return m_made; }
    // Whether it can be rewritten: the file opens for writing and a new file
    // can be made beside it.  False with errno; opened tells whether the
    // file itself opened.
    bool canRewrite(bool& opened) const;

    // Replaces the contents with text when the name still leads to the file
    // read, unchanged since (device, inode, size and modification time), and
    // it does not hold that text already; a file deleted meanwhile is made
    // anew.  With backup the old file is kept
    // as bqBackupPath(path) beside it.  Nothing is written, backup included,
    // when it is not written.
    Outcome replace(bqString const& text, bool backup);
    // Where a file that was found at the name during the last replace (or
    // the old file itself, when it could not be put back) was left whole
    // under a temporary name of the directory, or empty: nothing is removed
    // that the write-back did not write itself.
    std::string const& strayed() const { return m_strayed; }
    // Whether the last replace kept the old file as the backup (a file
    // deleted during the run has none).
    bool backedUp() const { return m_backedUp; }

    void close();

private:
    enum class State { same, gone, changed };
    State now() const;
    // Whether the file read holds exactly text.
    bool holds(bqString const& text) const;
    bool writeTemporary(char const* data, size_t size, std::string& temp, struct stat* made = nullptr) const;
    void removeIfStill(std::string const& temp, struct stat const& file);
    Outcome swapBack(std::string const& temp, Outcome outcome);
    Outcome swapIn(std::string const& temp, bool backup);
    Outcome keepOld(std::string const& temp, bool backup);
    Outcome putInPlace(std::string const& temp);
    void syncDirectory() const;

    bqString m_path;
    int m_dir = -1;             // where the file lies
    std::string m_name;         // its name there
    std::string m_dirPath;      // that directory's path and a slash, for messages
    int m_fd = -1;              // the file read
    struct stat m_read { };     // the file as read
    struct stat m_written { };  // the temporary file of the new text
    std::string m_strayed;
    bool m_backedUp = false;
    bool m_made = false;
};

// The file that the rewrite of path replaces: a symbolic link's target.
bqString bqRewrittenPath(bqString const& path);

// Where the rewrite keeps the backup of the file at path.
bqString bqBackupPath(bqString const& path);

// Why path cannot be replaced as a file, or empty: a directory, a device or
// FIFO (opening one may wait for a reader), a link to a missing file (the
// write would create a file elsewhere).  A missing path is no reason.
bqString bqWhyNotReplaceable(bqString const& path);

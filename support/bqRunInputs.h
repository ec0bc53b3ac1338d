// The files a run reads its options and settings from (the options file,
// the response files of -@, the INI file), so that no output of the same
// run replaces one of them.  Files are told apart by device and inode, so a
// relative name, a doubled slash or a symbolic link is the same file.
#pragma once

#include <cstdio>

#include "support/bqString.h"

// Notes an open input under the role that names it in messages ("-i",
// "-@", "lumetra.cfg").
void bqNoteRunInput(FILE* file, bqString const& role);
// Notes the file at path, when there is one.
void bqNoteRunInput(bqString const& path, bqString const& role);

// The role of the input that path names, or empty.
bqString bqRunInputNamedBy(bqString const& path);

// Forgets every input: a new parse of the command line begins.
void bqForgetRunInputs();

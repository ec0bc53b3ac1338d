// The files a run reads its options and settings from (the options file,
// the response files of -@, the INI file) and the files the program itself
// is made of (its own program file and shared libraries, mapped while it
// runs), so that no output of the same run replaces one of them.  Files are
// told apart by what they are (bqFileId.h), so a relative name, a doubled
// slash or a symbolic link is the same file, and a name that names no file
// yet is still the same name.
#pragma once

#include <cstdio>

#include "support/bqFileId.h"
#include "support/bqString.h"

// Notes an open input under the role that names it in messages ("-i",
// "-@", "lumetra.cfg").
void bqNoteRunInput(FILE* file, bqString const& role);
// Notes the file at path, or the name when there is no file there yet.
void bqNoteRunInput(bqString const& path, bqString const& role);
// Notes every file mapped into the process now, under the role "program".
void bqNoteProgramFiles();

// The role of the input that id names, or empty.
bqString bqRunInputNamedBy(bqFileId const& id);

// Forgets every input: a new parse of the command line begins.
void bqForgetRunInputs();

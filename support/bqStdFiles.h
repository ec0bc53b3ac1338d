// Standard input, output and error that the caller closed (">&-") are
// opened on /dev/null, so that the first file the run opens does not take
// descriptor 1 and receive the console lines.
#pragma once

void bqOpenMissingStdFiles();

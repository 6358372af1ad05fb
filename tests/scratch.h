// scratch.h - the tests' scratch folders. A test makes its folders with
// temp_dir; when the test ends they are removed if it passed, and kept, with
// their paths printed on the standard output, if it failed, so that what the
// programs left there can be looked at. Folders made outside any test (in a
// suite's set-up) are settled in the same way when the test program ends, by
// whether any test failed. Nothing else is needed of a test: linking this
// file into it is enough.
#pragma once

#include <string>

// A fresh empty folder under the system's temporary folder ($TMPDIR, else
// /tmp), named kymo-test-XXXXXX.
std::string temp_dir();

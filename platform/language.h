// language.h - the language of the programs' own texts: Croatian, or English
// where the driver file says so. The one call of the layer that the programs
// make beside the PC interface (graphics.h, conio.h): the animations through
// their frame, which chooses their texts once at start, and UPUTE.
//
// The driver file's key `language` takes hr (Croatian, the default) or en
// (English). language() looks for the driver file in the places initgraph
// looks (the first found of ./VGA.DRV, the user's own
// $XDG_CONFIG_HOME/kymo/VGA.DRV or ~/.config/kymo/VGA.DRV, the installed
// default), at its first call, and reads only the file's `language` lines:
// the last whose value is hr or en counts. Without a driver file, with one
// that cannot be read, or with none of its lines choosing, the language is
// Croatian. Later calls give what the first gave; nothing is drawn, traced
// or waited for. What else is wrong with the file initgraph says, in the
// same language, as it says all of its messages (grapherrormsg, the window's
// title, the outputs' errors).
#pragma once

// 0 for Croatian, 1 for English: the index of a table of texts by language.
int language();

#pragma once

// The numbers of the running game the paytable shows: its theme, its number of symbols (the
// last three being the wild, the scatter and the bonus) and its highest number of lines.
struct PaytableTheme {
    int gid = 0;
    int elemnum = 0;
    int maxline = 0;
};

// The current theme taken from a theme's row.
#include "app/tavix.h"
#include "store/records.h"

void Tavix::loadCurrentTheme(const ThemeRecord& theme) {
    tid = theme.tid;
    tname = convert4Data(theme.tname);
    tcre = theme.tcre;
    tquestions = theme.tquestions;
    tvisits = theme.tvisits;
    tscore = theme.tscore;
    tdate = theme.tdate;
}

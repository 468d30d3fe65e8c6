// The current theme taken from a theme's row, and the header's stamp of the theme last used.
#include "app/dates.h"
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

DbError Tavix::stampHeaderToday(const QString& id) {
    const QString today = dmy(dt.date());
    Transaction transaction(db);
    if (!transaction.started() || !store::stampHeader(db, id, today) || !transaction.commit())
        return transaction.rollback();
    hlast = id;
    hdate = today;
    return {};
}

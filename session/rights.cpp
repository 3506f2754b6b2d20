#include "session/rights.h"

#include "db/connection.h"

bool RefreshAccess(AccessList &list, Connection &common, int systemNumber, int userId, qint64 systemLocationSerial)
{
    list.clear();
    try {
        const RowSet r = common.SPRecordset(QStringLiteral("_spv_SystemUserAccess"), {systemNumber, userId, systemLocationSerial});
        QList<QStringList> rows;
        const int name = r.column(QStringLiteral("Name")), en = r.column(QStringLiteral("Enabled")), ins = r.column(QStringLiteral("Ins")),
                  upd = r.column(QStringLiteral("Upd")), del = r.column(QStringLiteral("Del"));
        for (int i = 0; i < r.size(); ++i)
            rows << QStringList{r.value(i, name).toString(), r.value(i, en).toString(), r.value(i, ins).toString(),
                                r.value(i, upd).toString(), r.value(i, del).toString()};
        list.setRows(rows);
        return true;
    } catch (const DbError &) {
        return false;
    }
}


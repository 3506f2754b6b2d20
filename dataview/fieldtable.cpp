/*
 * Adds each FieldSpec row to the view in list order through addField, then sets the returned
 * field's Caption; a null caption gives an empty one.
 */
#include "dataview/fieldtable.h"

#include "dataview/cxdataview.h"

void AddFields(CXDataView &view, std::initializer_list<FieldSpec> fields)
{
    for (const FieldSpec &f : fields)
        view.addField(QString::fromUtf16(f.name), QString::fromUtf16(f.control), f.attributes).Caption =
            f.caption ? QString::fromUtf16(f.caption) : QString();
}

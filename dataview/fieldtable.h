#pragma once
// A screen's fields as a table: one row per field with its name (and join
// path), control, attributes and caption, added to a data view in order.

#include <initializer_list>

class CXDataView;

struct FieldSpec {
    const char16_t *name;
    const char16_t *control;
    int attributes = 0;
    const char16_t *caption = nullptr; // nullptr: no caption
};

void AddFields(CXDataView &view, std::initializer_list<FieldSpec> fields);

#pragma once

#include <QObject>

namespace ui {

// `object` with its object name set, so that a control is made and named in one expression.
template <class T>
T* named(T* object, const char* name) {
    object->setObjectName(name);
    return object;
}

}  // namespace ui

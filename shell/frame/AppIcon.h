#pragma once
// The program's icon (resource 148), drawn at the sizes the desktop asks for.
#include <QIcon>

namespace tamrin {

QIcon appIcon();

} // namespace tamrin

#include "Barcode.h"

#include "Code39.h"

#include <QHash>

#include <mutex>

namespace Barcode {

std::vector<bool> Code39Modules(const QString &code)
{
    static std::mutex lock;
    static QHash<QString, std::vector<bool>> rows;
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = rows.constFind(code);
    if (found != rows.constEnd())
        return *found;
    std::vector<bool> modules;
    bool ascii = true;
    for (const QChar c : code)
        ascii = ascii && c.unicode() <= 127;
    if (ascii)
        modules = EncodeCode39(code.toStdString());
    // A bound on what is kept.
    if (rows.size() > 100000)
        rows.clear();
    rows.insert(code, modules);
    return modules;
}

} // namespace Barcode

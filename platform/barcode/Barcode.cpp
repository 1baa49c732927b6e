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
    // A character above 127 becomes bytes above 127, which the encoder
    // refuses.
    std::vector<bool> modules = EncodeCode39(code.toStdString());
    // A bound on what is kept.
    if (rows.size() > 100000)
        rows.clear();
    rows.insert(code, modules);
    return modules;
}

} // namespace Barcode

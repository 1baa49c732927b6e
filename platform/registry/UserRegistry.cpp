/*
 * Treats one section of an ini file as a registry key: every read and write goes to that section,
 * and each read first checks that the value is stored. Nothing reaches the disk until Save.
 */
#include "UserRegistry.h"

#include <QDir>
#include <QFileInfo>

TUserRegistry::TUserRegistry(const QString &key, const QString &path)
    : m_key(key)
    , m_ini(path)
{
}

// An unset or relative XDG_CONFIG_HOME falls back to ~/.config, as the XDG base directory rules
// ask.
QString TUserRegistry::DefaultPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Quillmont/BrivantoPro.ini");
}

bool TUserRegistry::KeyExists() const
{
    return m_ini.SectionExists(m_key);
}

bool TUserRegistry::ValueExists(const QString &name) const
{
    return m_ini.ValueExists(m_key, name);
}

bool TUserRegistry::ReadInteger(const QString &name, int &value) const
{
    if (!ValueExists(name))
        return false;
    // Two different defaults tell an unreadable number from a stored one.
    const int a = m_ini.ReadInteger(m_key, name, 0);
    // A stored "7" reads as 7 both times; text that is not a number comes back as each default, 0
    // and then 1, and is reported as unread.
    const int b = m_ini.ReadInteger(m_key, name, 1);
    if (a != b)
        return false;
    value = a;
    return true;
}

bool TUserRegistry::ReadBool(const QString &name, bool &value) const
{
    int number = 0;
    if (!ReadInteger(name, number))
        return false;
    value = number != 0;
    return true;
}

bool TUserRegistry::ReadString(const QString &name, QString &value) const
{
    if (!ValueExists(name))
        return false;
    value = m_ini.ReadString(m_key, name, QString());
    return true;
}

void TUserRegistry::WriteInteger(const QString &name, int value)
{
    m_ini.WriteInteger(m_key, name, value);
}

void TUserRegistry::WriteBool(const QString &name, bool value)
{
    m_ini.WriteBool(m_key, name, value);
}

void TUserRegistry::WriteString(const QString &name, const QString &value)
{
    m_ini.WriteString(m_key, name, value);
}

bool TUserRegistry::Save(QString *error) const
{
    // The folder is made first, because the file's parent folder may not exist on the first save.
    QDir().mkpath(QFileInfo(m_ini.FileName()).absolutePath());
    return m_ini.Save(error);
}

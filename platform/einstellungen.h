#pragma once
// The settings store: the registry key HKCU\Software\Halvorix\Pelagor becomes
// QSettings("Halvorix", "Pelagor") in INI format, shared by both programs.
// A value that is missing or does not convert ("wrong type") gives the
// caller's default. Doubles are written with round-trip precision, dates as
// ISO 8601, everything locale-free.
#include <QDateTime>
#include <QSettings>
#include <QString>
#include <memory>

namespace platform {

class Einstellungen {
public:
    // `fileName` empty: the user's settings file; else an explicit INI file (tests).
    explicit Einstellungen(const QString& fileName = {});
    ~Einstellungen();

    bool contains(const QString& name) const;
    void remove(const QString& name);

    int readInteger(const QString& name, int def) const;
    // Clamped into lo..hi (values that index tables).
    int readInteger(const QString& name, int def, int lo, int hi) const;
    double readFloat(const QString& name, double def) const; // non-finite -> def
    bool readBool(const QString& name, bool def) const;
    QString readString(const QString& name, const QString& def = {}) const;
    // ISO 8601 date-time text, as a day-fraction date-time (local, no zone)
    double readDateTime(const QString& name, double def) const;

    void writeInteger(const QString& name, int v);
    void writeFloat(const QString& name, double v);
    void writeBool(const QString& name, bool v);
    void writeString(const QString& name, const QString& v);
    void writeDateTime(const QString& name, double dt);

    // Writes the pending values to the file; false when it cannot be
    // written (a full disk): the file keeps its earlier content.
    bool sync();
    // The message for a failed sync: which file, and that this session's
    // settings are lost.
    QString schreibfehlerText() const;
    // True when the file holds a line for every value (read back after a sync).
    bool vollstaendig() const;
    QString fileName() const;
    QSettings& raw() { return *s_; }

private:
    std::unique_ptr<QSettings> s_;
};

// The settings file name used by both programs (for tests and messages).
QString einstellungsDatei();

} // namespace platform

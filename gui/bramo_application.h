// The framework's single QApplication: start-up order, settings, language,
// style and scale, and the calls any thread may make into the GUI thread.
#pragma once

#include "runtime/settings_group.h"
#include "runtime/settings_store.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QIcon>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTranslator>

#include <functional>
#include <memory>

class BramoApplication : public QApplication
{
    Q_OBJECT

public:
    BramoApplication(int& argc, char** argv);
    ~BramoApplication() override;

    Bramo::SettingsGroupRW settingsGroup(const QString& name);
    // Writes the settings out now; false when the store could not write them
    // (a full disk, a folder it may not write), as it stays from then on.
    bool saveSettings();
    QString settingsFile() const { return settings->fileName(); }

    QString currentLanguageCode() const { return currentLanguage; }
    QStringList commandLine() const { return arguments; }
    bool isNetworkReady() const { return networkIsReady; }
    QNetworkAccessManager* network() { return &networkManager; }
    double currentStyleScale() const { return styleScale; }
    QIcon applicationIcon() const { return appIcon; }

    static BramoApplication* instance();

signals:
    void languageChanged(QString code);
    void styleScaleChanged(double scale);
    void styleChanged();
    void quitting();
    void networkReady();

public slots:
    void switchLanguage(QString code);
    void setStyleScale(double scale);
    void quit();
    void show_dialog(QString title, QString text,
                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                     QMessageBox::Icon icon = QMessageBox::NoIcon, int* result = nullptr);
    void do_in_gui_thread(std::function<void()> fn);
    QWidget* find_dialog_parent();

protected:
    bool event(QEvent* e) override;

private slots:
    void OnNetInit();
    void do_in_gui_thread_internal();

private:
    void applyForcedLanguage();

    QString supportedLanguages = QStringLiteral("en de fr es ru it pt jp");
    QString forcedLanguage;
    QTranslator appTranslator;
    QTranslator libTranslator;
    QTranslator qtTranslator;
    QString settingsRoot;
    std::unique_ptr<QSettings> settings;
    Bramo::TSettings<QSettings> settingsStore;
    QString currentLanguage;
    QStringList arguments;
    QIcon appIcon;
    QStringList pendingOpenFiles;
    double styleScale = 1.0;
    QPointer<QObject> fileOpenReceiver;
    bool networkIsReady = false;
    QFutureWatcher<void> tlsWarmUpWatcher;
    QNetworkAccessManager networkManager;
    bool noInternet = false;
};

// The first two letters of the user's display language, "en" when unknown.
QString systemLanguage();

// Test entry for the model manager: the sandbox, then the real application object,
// whose message boxes the program's error reports go through. Qt's own categories
// are kept to warnings, or every message box would log its painting.
#pragma once

#include "app/program_resources.h"
#include "gui/bramo_application.h"
#include "tests/support/sandbox.h"

#include <QtTest>

#define HARBELL_APP_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TestSupport::Sandbox sandbox;                                                              \
        qputenv("BRAMO_LOG_RULES", "qt*=warning");                                                 \
        BramoApplication app(argc, argv);                                                          \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// The same for tests of the main window, which also needs the program's bundles.
#define HARBELL_WINDOW_TEST_MAIN(TestObject)                                                       \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TestSupport::Sandbox sandbox;                                                              \
        qputenv("BRAMO_LOG_RULES", "qt*=warning");                                                 \
        registerProgramResources();                                                                \
        BramoApplication app(argc, argv);                                                          \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

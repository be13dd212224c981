// Test entry points: the sandbox comes first, before any Qt object reads a path.
#pragma once

#include "tests/support/sandbox.h"

#include <QApplication>
#include <QtTest>

// A QApplication around the whole test object.
#define HARBELL_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TestSupport::Sandbox sandbox;                                                              \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// No application object: each test function makes its own, one per process.
#define HARBELL_TEST_MAIN_NOAPP(TestObject)                                                        \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TestSupport::Sandbox sandbox;                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// The framework serves several products; each product defines the three
// identity functions among its own objects and the framework derives the rest.
#pragma once

#include <QLoggingCategory>
#include <QString>

// Defined by the product.
QString productName();
QString productVersion();
int productId();

// The maker, its web domain and the support address shown after a crash.
QString companyName();
QString companyDomain();
QString supportAddress();

// "SOFTWARE\BRAMO\<product>": the registry path of the product below a hive.
QString productRegistryKey();

// The framework's main logging category, "lib.kernel".
const QLoggingCategory& lcKernel();

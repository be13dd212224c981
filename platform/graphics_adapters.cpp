/*
 * Lists the machine's graphics cards from the DRM folder in sysfs, one GraphicsAdapter for each
 * cardN entry, in numeric order. For each card, readCard reads the PCI vendor and device IDs and
 * names the card from the first pci.ids file that opens, or else by its driver. A card counts as
 * hardware when both IDs are present. Its dedicated memory comes from the card's VRAM attribute,
 * falling back to nvidiaVideoMemory or intelLocalMemory for two vendor IDs. graphicsAdaptersIn
 * takes the folder and ID files as parameters, and graphicsAdapters supplies the system paths.
 */
#include "platform/graphics_adapters.h"

#include "platform/video_memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace Platform {

namespace {

QByteArray readAttribute(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// "0x1002" as the four lower-case digits pci.ids uses.
QByteArray pciId(const QByteArray& attribute)
{
    // "0x1002" becomes "1002"; an ID of any other length gives empty, which later skips the
    // pci.ids lookup.
    QByteArray id = attribute.toLower();
    if (id.startsWith("0x"))
        id.remove(0, 2);
    return id.size() == 4 ? id : QByteArray();
}

// "<vendor name> <device name>" from a pci.ids file, or empty when either is unlisted.
QString pciName(const QStringList& pciIdFiles, const QByteArray& vendor, const QByteArray& device)
{
    for (const QString& path : pciIdFiles) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QString vendorName;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            if (vendorName.isEmpty()) {
                // Vendor lines are four digits, two spaces and the name, hence mid(6); until the
                // vendor is found, every other line is skipped.
                if (line.startsWith(vendor + "  "))
                    vendorName = QString::fromUtf8(line.mid(6).trimmed());
                continue;
            }
            // Device lines inside a vendor block start with a tab; comment lines there are passed
            // over.
            if (!line.startsWith('\t') && !line.startsWith('#'))
                break;  // the vendor's block ended without the device
            // A tab, four digits and two spaces put the device name at offset 7.
            if (line.startsWith('\t' + device + "  "))
                return vendorName + QLatin1Char(' ') + QString::fromUtf8(line.mid(7).trimmed());
        }
        return QString();
    }
    return QString();
}

GraphicsAdapter readCard(const QString& cardFolder, const QStringList& pciIdFiles)
{
    const QString device = cardFolder + QStringLiteral("/device/");
    const QByteArray vendorId = pciId(readAttribute(device + QStringLiteral("vendor")));
    const QByteArray deviceId = pciId(readAttribute(device + QStringLiteral("device")));

    GraphicsAdapter adapter;
    if (!vendorId.isEmpty() && !deviceId.isEmpty())
        adapter.description = pciName(pciIdFiles, vendorId, deviceId);
    if (adapter.description.isEmpty()) {
        // The driver name is the last part of the device/driver symlink target; without one, the
        // card folder's name, such as card0, is used.
        QString driver = QFileInfo(QFileInfo(device + QStringLiteral("driver")).symLinkTarget()).fileName();
        if (driver.isEmpty())
            driver = QFileInfo(cardFolder).fileName();
        adapter.description = driver;
        // A driver xyz with IDs 1234 and 5678 gives "xyz [1234:5678]".
        if (!vendorId.isEmpty() && !deviceId.isEmpty())
            adapter.description += QStringLiteral(" [%1:%2]").arg(QString::fromLatin1(vendorId),
                                                                  QString::fromLatin1(deviceId));
    }
    adapter.hardware = !vendorId.isEmpty() && !deviceId.isEmpty();
    // A missing attribute reads as empty and converts to 0, which triggers the vendor fallbacks
    // below.
    adapter.dedicatedVideoMemory =
        readAttribute(device + QStringLiteral("mem_info_vram_total")).toULongLong();
    if (adapter.dedicatedVideoMemory == 0 && vendorId == "10de") {
        // The device link ends in the PCI address, which NVML knows the card by.
        const QString address = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
        adapter.dedicatedVideoMemory = nvidiaVideoMemory(address);
    }
    if (adapter.dedicatedVideoMemory == 0 && vendorId == "8086") {
        const QStringList nodes =
            QDir(device + QStringLiteral("drm")).entryList({QStringLiteral("renderD*")}, QDir::Dirs);
        // The first render node listed under the card's drm folder is opened through /dev/dri.
        if (!nodes.isEmpty())
            adapter.dedicatedVideoMemory = intelLocalMemory(QStringLiteral("/dev/dri/") + nodes.first());
    }
    return adapter;
}

} // namespace

std::vector<GraphicsAdapter> graphicsAdaptersIn(const QString& drmFolder,
                                                const QStringList& pciIdFiles)
{
    // Connectors ("card0-DP-1") and render nodes sit beside the cards.
    static const QRegularExpression cardName(QStringLiteral("^card(\\d+)$"));
    std::vector<std::pair<int, QString>> cards;
    for (const QString& name : QDir(drmFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = cardName.match(name);
        if (match.hasMatch())
            cards.emplace_back(match.captured(1).toInt(), drmFolder + QLatin1Char('/') + name);
    }
    // Pairs sort by their numeric index first, so card2 comes before card10, an order a name sort
    // would reverse.
    std::sort(cards.begin(), cards.end());

    std::vector<GraphicsAdapter> adapters;
    for (const auto& card : cards)
        adapters.push_back(readCard(card.second, pciIdFiles));
    return adapters;
}

std::vector<GraphicsAdapter> graphicsAdapters()
{
    // Both usual pci.ids locations are passed, and pciName stops at the first one that opens.
    return graphicsAdaptersIn(QStringLiteral("/sys/class/drm"),
                              {QStringLiteral("/usr/share/misc/pci.ids"),
                               QStringLiteral("/usr/share/hwdata/pci.ids")});
}

} // namespace Platform

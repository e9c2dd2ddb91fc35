#include "frontend/ui/qt/pictures.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <cmath>
#include <map>

namespace dravlin::frontend::ui {
namespace {

QString PicturePath(int pictureId) {
    return QStringLiteral(":/pictures/%1.svg").arg(pictureId);
}

// The picture drawn into `target` (device pixels of `painter`), keeping its proportions.
void RenderInto(QPainter& painter, int pictureId, const QRectF& target) {
    QSvgRenderer renderer(PicturePath(pictureId));
    if (!renderer.isValid()) return;
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, target);
}

// A 3-D frame drawn in whole device pixels, so its lines stay sharp at any scale.
void DrawFrame(QPainter& painter, QRect outer, int line, bool sunken) {
    const QColor light(255, 255, 255), shadow(128, 128, 128), black(0, 0, 0);
    painter.fillRect(outer, QColor(192, 192, 192));
    auto band = [&](QRect r, const QColor& topLeft, const QColor& bottomRight) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), line), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), line, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), bottomRight);
        painter.fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), bottomRight);
    };
    band(outer, black, black);
    const QRect inner = outer.adjusted(line, line, -line, -line);
    if (sunken) {
        band(inner, shadow, shadow);
    } else {
        band(inner, light, shadow);
        band(inner.adjusted(line, line, -line, -line), light, shadow);
    }
}

}  // namespace

bool HasPicture(int pictureId) {
    return QFile::exists(PicturePath(pictureId));
}

Size PictureSize(int pictureId) {
    const QSize size = PictureQSize(pictureId);
    return {size.width(), size.height()};
}

QSize PictureQSize(int pictureId) {
    static std::map<int, QSize> sizes;  // lists ask for every item they draw
    const auto known = sizes.find(pictureId);
    if (known != sizes.end()) return known->second;
    QSvgRenderer renderer(PicturePath(pictureId));
    return sizes[pictureId] = renderer.isValid() ? renderer.defaultSize() : QSize();
}

QPixmap LoadPicture(int pictureId, QSize size, qreal devicePixelRatio) {
    if (size.isEmpty() || !HasPicture(pictureId)) return {};
    // Rendered once per size and scale: lists and buttons draw the same pictures again and again.
    const QString key = QStringLiteral("wdv-picture-%1-%2x%3@%4")
                            .arg(pictureId)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(devicePixelRatio);
    if (QPixmap cached; QPixmapCache::find(key, &cached)) return cached;
    QPixmap pixmap(QSize(std::lround(size.width() * devicePixelRatio), std::lround(size.height() * devicePixelRatio)));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        RenderInto(painter, pictureId, QRectF(QPointF(0, 0), pixmap.size()));
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void DrawPicture(QPainter& painter, int pictureId, QPoint topLeft) {
    const QSize size = PictureQSize(pictureId);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = LoadPicture(pictureId, size, ratio);
    if (!pixmap.isNull()) painter.drawPixmap(topLeft, pixmap);
}

QPixmap DrawButtonFace(int buttonId, ButtonFace face, QSize size, qreal devicePixelRatio, bool defaultButton) {
    const QString key = QStringLiteral("wdv-face-%1-%2-%3x%4@%5")
                            .arg(buttonId)
                            .arg(int(face) * 2 + (defaultButton ? 1 : 0))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(devicePixelRatio);
    if (QPixmap cached; QPixmapCache::find(key, &cached)) return cached;
    const QSize device(std::lround(size.width() * devicePixelRatio), std::lround(size.height() * devicePixelRatio));
    QPixmap pixmap(device);
    pixmap.fill(Qt::transparent);
    if (device.isEmpty()) return pixmap;
    const int line = std::max(1, int(std::lround(devicePixelRatio)));
    {
        QPainter painter(&pixmap);
        const QRect outer(QPoint(0, 0), device);
        const bool pressed = face == ButtonFace::Pressed;
        if (defaultButton) {
            painter.fillRect(outer, Qt::black);
            DrawFrame(painter, outer.adjusted(line, line, -line, -line), line, pressed);
        } else {
            DrawFrame(painter, outer, line, pressed);
        }
        // The label area: inside the frame, with room for the focus frame around the picture.
        const int inset = defaultButton ? line : 0;
        const QRect label = outer.adjusted(4 * line + inset, 3 * line + inset, -4 * line - inset, -3 * line - inset);
        painter.setRenderHint(QPainter::Antialiasing);
        if (pressed) {
            const QRectF moved = QRectF(label).translated(2 * line, 2 * line);
            painter.save();
            painter.setOpacity(0.35);
            QPixmap shadow = LoadPicture(1000 + buttonId, label.size(), 1.0);
            if (!shadow.isNull()) {
                QPainter tint(&shadow);
                tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
                tint.fillRect(shadow.rect(), QColor(64, 64, 64));
            }
            painter.drawPixmap(moved.topLeft() + QPointF(line, line), shadow);
            painter.restore();
            RenderInto(painter, 1000 + buttonId, moved);
        } else {
            if (face == ButtonFace::Disabled) painter.setOpacity(0.4);
            RenderInto(painter, 1000 + buttonId, label);
        }
        if (face == ButtonFace::Focused) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            QPen dots(Qt::black, line, Qt::DotLine);
            painter.setPen(dots);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(label.adjusted(-2 * line, -line, line, 0));
        }
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon LoadIcon(const char* name) {
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(name)));
    QIcon icon;
    if (!renderer.isValid()) return icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace dravlin::frontend::ui

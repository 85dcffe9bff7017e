/*
 * Declares the QML singleton Theme. All its colour properties read m_shown through role and share
 * colorsChanged, so one signal per blend step refreshes every binding. appearance and dark share
 * appearanceChanged and follow m_appearance, which changes before the blend starts. specOf builds
 * a preview row for any appearance without changing the one in force.
 */
#pragma once

#include "core/theme/color_scheme.h"
#include "core/theme/theme_metrics.h"
#include "domain/enums.h"
#include "platform/injected_singleton.h"

#include <QColor>
#include <QVariantAnimation>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The theme as QML sees it: the appearance in force, one colour per role of its scheme, the
// component measures, and the appearance table for preview cards. A change of appearance
// blends every colour to the new scheme over animationDuration milliseconds; `dark` and
// `appearance` change at once.
class QmlTheme : public ThemeMetrics, public InjectedSingleton<QmlTheme>
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY appearanceChanged)
    Q_PROPERTY(QStringList appearances READ appearances CONSTANT)
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration NOTIFY
            animationDurationChanged)

    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY colorsChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY colorsChanged)
    // outlineVariant at the divider opacity.
    Q_PROPERTY(QColor divider READ divider NOTIFY colorsChanged)

public:
    // Not default-constructible on purpose: Qt 6.4 builds a default-constructible singleton itself
    // and never calls create(), which would bypass the injected instance.
    explicit QmlTheme(Appearance appearance, QObject *parent = nullptr);

    // What an engine that was handed no theme makes and owns: frisch.
    static QmlTheme *createDefault() { return new QmlTheme(Appearance::Frisch); }

    // Reads m_appearance, so it changes before the colours finish blending.
    QString appearance() const;
    // Unknown names are ignored.
    void setAppearance(const QString &name);
    // The enum itself, for C++ callers that need no name lookup.
    Appearance appearanceValue() const { return m_appearance; }
    // Does nothing for the current appearance. Otherwise it restarts the blend from the colours on
    // screen and emits appearanceChanged before any colour changes.
    void applyAppearance(Appearance appearance);
    // Taken from the appearance's spec, not from the colours shown, so it flips at the start of a
    // blend.
    bool dark() const;
    // The names of every Appearance value, from enumNames.
    QStringList appearances() const;

    // In milliseconds; 200 unless set. A value of 0 or less turns blending off.
    int animationDuration() const { return m_animationDuration; }
    // Takes effect at the next change of appearance, not on a blend already running.
    void setAnimationDuration(int milliseconds);

    // The colours on screen at this moment (mid-blend while a change animates).
    const ColorScheme &shownScheme() const { return m_shown; }

    // An appearance's table row for preview cards: name, seed, dark, lightSurface, darkSurface,
    // and from its scheme in force surface, onSurface, primary, secondaryContainer. Empty for an
    // unknown name.
    Q_INVOKABLE QVariantMap specOf(const QString &appearance) const;

    // Every role getter converts the matching m_shown field, so readers see mid-blend colours
    // while an animation runs.
    QColor primary() const { return role(&ColorScheme::primary); }
    QColor onPrimary() const { return role(&ColorScheme::onPrimary); }
    QColor primaryContainer() const { return role(&ColorScheme::primaryContainer); }
    QColor onPrimaryContainer() const { return role(&ColorScheme::onPrimaryContainer); }
    QColor inversePrimary() const { return role(&ColorScheme::inversePrimary); }
    QColor secondary() const { return role(&ColorScheme::secondary); }
    QColor onSecondary() const { return role(&ColorScheme::onSecondary); }
    QColor secondaryContainer() const { return role(&ColorScheme::secondaryContainer); }
    QColor onSecondaryContainer() const { return role(&ColorScheme::onSecondaryContainer); }
    QColor tertiary() const { return role(&ColorScheme::tertiary); }
    QColor onTertiary() const { return role(&ColorScheme::onTertiary); }
    QColor tertiaryContainer() const { return role(&ColorScheme::tertiaryContainer); }
    QColor onTertiaryContainer() const { return role(&ColorScheme::onTertiaryContainer); }
    QColor error() const { return role(&ColorScheme::error); }
    QColor onError() const { return role(&ColorScheme::onError); }
    QColor errorContainer() const { return role(&ColorScheme::errorContainer); }
    QColor onErrorContainer() const { return role(&ColorScheme::onErrorContainer); }
    QColor surface() const { return role(&ColorScheme::surface); }
    QColor surfaceDim() const { return role(&ColorScheme::surfaceDim); }
    QColor surfaceBright() const { return role(&ColorScheme::surfaceBright); }
    QColor surfaceContainerLowest() const { return role(&ColorScheme::surfaceContainerLowest); }
    QColor surfaceContainerLow() const { return role(&ColorScheme::surfaceContainerLow); }
    QColor surfaceContainer() const { return role(&ColorScheme::surfaceContainer); }
    QColor surfaceContainerHigh() const { return role(&ColorScheme::surfaceContainerHigh); }
    QColor surfaceContainerHighest() const { return role(&ColorScheme::surfaceContainerHighest); }
    QColor onSurface() const { return role(&ColorScheme::onSurface); }
    QColor surfaceVariant() const { return role(&ColorScheme::surfaceVariant); }
    QColor onSurfaceVariant() const { return role(&ColorScheme::onSurfaceVariant); }
    QColor outline() const { return role(&ColorScheme::outline); }
    QColor outlineVariant() const { return role(&ColorScheme::outlineVariant); }
    QColor inverseSurface() const { return role(&ColorScheme::inverseSurface); }
    QColor inverseOnSurface() const { return role(&ColorScheme::inverseOnSurface); }
    QColor shadow() const { return role(&ColorScheme::shadow); }
    QColor scrim() const { return role(&ColorScheme::scrim); }
    QColor surfaceTint() const { return role(&ColorScheme::surfaceTint); }
    // outlineVariant with its alpha replaced by the divider opacity.
    QColor divider() const;

Q_SIGNALS:
    // Notifies both appearance and dark.
    void appearanceChanged();
    // Emitted on each blend step, or once when the duration is 0 or less.
    void colorsChanged();
    // Emitted only when the value actually changes.
    void animationDurationChanged();

private:
    // QColor::fromRgba keeps the alpha of the QRgb; scheme colours are opaque.
    QColor role(QRgb ColorScheme::*field) const { return QColor::fromRgba(m_shown.*field); }
    // Replaces m_shown with the blend of m_from and m_target at progress, then notifies.
    void showBlend(double progress);

    // Changes at once in applyAppearance; the colours follow through the blend.
    Appearance m_appearance;
    // Read when a blend starts and applied to m_blend just before it starts.
    int m_animationDuration = 200;
    // What was on screen when the last change began. All zero until the first change, which does
    // no harm because no blend runs before then.
    ColorScheme m_from;
    // The scheme in force for m_appearance, and the blend's end point.
    ColorScheme m_target;
    // What the getters read. It starts equal to m_target, takes each blend step's mix, and equals
    // m_target again once progress reaches 1, since blendChannel at t 1 returns the target channel
    // exactly.
    ColorScheme m_shown;
    // Animates a progress value from 0 to 1; each value change calls showBlend.
    QVariantAnimation m_blend;
};

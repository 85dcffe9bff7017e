/*
 * Drives the QML theme. A change of appearance records the colours on screen as the start and sets
 * the new scheme as the target. m_blend then steps showBlend from 0 to 1, and each step replaces
 * m_shown and emits colorsChanged.
 */
#include "core/theme/qml_theme.h"

#include "core/theme/app_theme.h"
#include "core/theme/appearance_spec.h"

using namespace Qt::StringLiterals;

QmlTheme::QmlTheme(Appearance appearance, QObject *parent)
    : ThemeMetrics(parent)
    , m_appearance(appearance)
    , m_target(AppTheme::inForce(m_appearance))
    , m_shown(m_target)
{
    m_blend.setStartValue(0.0);
    m_blend.setEndValue(1.0);
    connect(&m_blend, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &progress) { showBlend(progress.toDouble()); });
}

QString QmlTheme::appearance() const
{
    return enumName(m_appearance);
}

void QmlTheme::setAppearance(const QString &name)
{
    if (const auto appearance = enumFromName<Appearance>(name))
        applyAppearance(*appearance);
}

void QmlTheme::applyAppearance(Appearance appearance)
{
    // Re-applying the current appearance emits nothing and leaves any running blend alone.
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    m_blend.stop();
    // Starting from what is shown, not from the old target, keeps a change made mid-blend from
    // jumping.
    m_from = m_shown;
    m_target = AppTheme::inForce(appearance);
    Q_EMIT appearanceChanged();
    // A zero or negative duration skips the animation and shows the target at once.
    if (m_animationDuration <= 0) {
        showBlend(1.0);
        return;
    }
    m_blend.setDuration(m_animationDuration);
    m_blend.start();
}

bool QmlTheme::dark() const
{
    // Qualified so it reaches the free function, which the member specOf hides.
    return ::specOf(m_appearance).brightness == Brightness::Dark;
}

QStringList QmlTheme::appearances() const
{
    return enumNames<Appearance>();
}

void QmlTheme::setAnimationDuration(int milliseconds)
{
    if (milliseconds == m_animationDuration)
        return;
    m_animationDuration = milliseconds;
    Q_EMIT animationDurationChanged();
}

QVariantMap QmlTheme::specOf(const QString &appearance) const
{
    const auto value = enumFromName<Appearance>(appearance);
    if (!value)
        return {};
    const AppearanceSpec spec = ::specOf(*value);
    const ColorScheme scheme = AppTheme::inForce(*value);
    return {
        { u"name"_s, appearance },
        { u"seed"_s, QColor::fromRgba(spec.seed) },
        { u"dark"_s, spec.brightness == Brightness::Dark },
        { u"lightSurface"_s, QColor::fromRgba(spec.lightSurface) },
        { u"darkSurface"_s, QColor::fromRgba(spec.darkSurface) },
        { u"surface"_s, QColor::fromRgba(scheme.surface) },
        { u"onSurface"_s, QColor::fromRgba(scheme.onSurface) },
        { u"primary"_s, QColor::fromRgba(scheme.primary) },
        { u"secondaryContainer"_s, QColor::fromRgba(scheme.secondaryContainer) },
    };
}

QColor QmlTheme::divider() const
{
    QColor color = outlineVariant();
    // The opacity comes from the inherited dividerOpacity. The colour is the shown outlineVariant,
    // which may be mid-blend.
    color.setAlphaF(static_cast<float>(dividerOpacity()));
    return color;
}

void QmlTheme::showBlend(double progress)
{
    m_shown = blendSchemes(m_from, m_target, progress);
    Q_EMIT colorsChanged();
}

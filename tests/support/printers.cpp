/*
 * Writes Qt's values as text for GoogleTest, strings in quotes as UTF-8; the functions are global
 * like Qt's types, which is where argument-dependent lookup finds them.
 */
#include "tests/support/printers.h"

void PrintTo(const QString& text, std::ostream* out)
{
    PrintTo(text.toUtf8(), out);
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}

void PrintTo(const QPointF& point, std::ostream* out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

void PrintTo(const QRectF& rect, std::ostream* out)
{
    *out << rect.width() << " x " << rect.height() << " at ";
    PrintTo(rect.topLeft(), out);
}

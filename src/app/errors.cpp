#include "app/errors.h"

TavixError::TavixError(const QString& message, int number)
    : std::runtime_error(message.toStdString()), number_(number), message_(message) {}

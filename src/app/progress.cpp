/*
 * Turns counts into grouped figures and joins them to the main form's caption.
 */
#include "app/progress.h"

#include "app/forms.h"

#include <string>

namespace app {

std::u16string grouped(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::u16string out;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // Without the test on k, 300 would begin with a space; 1200 gets its one at k = 1, three
        // digits being left.
        if (k > 0 && (digits.size() - k) % 3 == 0)
            out.push_back(u' ');
        out.push_back(static_cast<char16_t>(digits[k]));
    }
    return out;
}

std::u16string progresstext(std::size_t done, std::size_t total) {
    return grouped(done) + u" из " + grouped(total);
}

std::u16string windowcaption() { return forms::form1.caption; }

std::u16string windowcaption(std::size_t done, std::size_t total) {
    return windowcaption() + u" — " + progresstext(done, total);
}

}  // namespace app

#include "core/ui/gap_caption.h"

#include <QBoxLayout>
#include <QLabel>
#include <QRegularExpression>

namespace kelta {

GapCaption::GapCaption(QWidget* parent, const char* holderName, const std::vector<QWidget*>& boxes,
                       QBoxLayout* row) {
    holder_ = new QLabel(parent);
    holder_->setObjectName(QString::fromLatin1(holderName));
    holder_->hide();
    for (std::size_t k = 0; k <= boxes.size(); ++k) {
        auto* piece = new QLabel(parent);
        piece->setObjectName(QStringLiteral("%1Piece%2").arg(QString::fromLatin1(holderName)).arg(k));
        pieces_.push_back(piece);
        row->addWidget(piece);
        if (k < boxes.size()) row->addWidget(boxes[k]);
    }
    row->addStretch();
}

void GapCaption::Update() const {
    // A gap is a run of three blanks or more; single blanks join words.
    static const QRegularExpression gap(QStringLiteral("\\s{3,}"));
    const QStringList pieces = holder_->text().trimmed().split(gap);
    for (std::size_t k = 0; k < pieces_.size(); ++k)
        pieces_[k]->setText(pieces.value(qsizetype(k)));
}

} // namespace kelta

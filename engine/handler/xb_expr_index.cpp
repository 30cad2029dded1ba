/*
 * Wraps an expression handler as an index key or FOR expression. The factory first writes the tag
 * format's default STR width into the link, then each Evaluate gives the key form and reports
 * whether the result had a known type.
 */
#include "xb_expr_index.h"

#include "xb_expr_handler.h"

namespace {

class TxbIndexExpression : public IndexExpression {
  public:
    TxbIndexExpression(TxbExpUserLink* link, const std::string& text) : handler_(link, text) {}
    // False for a value without a key form (a Memo or no value).
    bool Evaluate(TxbVariant& out) override {
        handler_.EvaluateToKey(out);
        return handler_.ResultType() != TxbValueType::Unknown;
    }

  private:
    TxbExpHandler handler_;
};

}  // namespace

std::unique_ptr<IndexExpression> xbCompileIndexExpression(TxbExpUserLink* link,
                                                          const std::string& text, int strWidth) {
    // A null link gets no width, and the handler is still built with it.
    if (link) link->SetDefaultStrWidth(strWidth);
    return std::make_unique<TxbIndexExpression>(link, text);
}

/*
 * Helpers for the device link: an independent copy of a byte array made under an error trap,
 * hexadecimal text expanded to binary digits, operator texts looked up for serial-port and socket
 * error numbers, and readers of one or two bytes at a buffer position. The span readers wrap the
 * caller's storage for the length of one call and go through the same bounds-checked readers as
 * the QByteArray overloads, so both kinds of buffer refuse a bad offset the same way.
 */
#include "link/link_helpers.h"

#include <QHash>

#include "common/bytes.h"
#include "common/errorlog.h"
#include "common/trap.h"
#include "common/vberror.h"

namespace qlnf {

QByteArray ChangeDataOrder(const QByteArray& bytes) {
  // Stays empty unless the trapped copy completes.
  QByteArray copy;
  // QByteArray shares its data on copy; detach so that the caller owns
  // storage of its own, as a copied array would be.
  const bool copied = trapErrors(QStringLiteral("ChangeDataOrder(Module1)"),
                                 [&] { copy = QByteArray(bytes.constData(), bytes.size()); });
  // When the trap reports a failure, the caller gets an empty array rather than a partial copy.
  return copied ? copy : QByteArray();
}

QString Hex2Bin(const QString& hex) {
  // The limit is checked before the reserve below, so at most 32767 × 4 = 131068 characters are
  // ever reserved.
  if (hex.size() > 32767) {
    appendErrorLog(TrappedError::overflow().description(), QStringLiteral("Hex2Bin(Module1)"));
    return {};
  }
  static const char* const kNibbles[16] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                           "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
  QString out;
  out.reserve(hex.size() * 4);
  for (const QChar c : hex) {
    // Starts at 0, so a character matching none of the three ranges selects "0000".
    int v = 0;
    // Digits and letters map to 0..15, so v always indexes kNibbles within bounds: "A5" gives 10
    // then 5, that is "1010" then "0101", or "10100101".
    if (c >= u'0' && c <= u'9') v = c.unicode() - u'0';
    else if (c >= u'A' && c <= u'F') v = c.unicode() - u'A' + 10;
    else if (c >= u'a' && c <= u'f') v = c.unicode() - u'a' + 10;
    out += QLatin1String(kNibbles[v]);
  }
  return out;
}

QString GetCommErrorText(int16_t number, const QString& description) {
  // Built once, on the first call; a number that is not a key falls through to the caller's text.
  static const QHash<int, QString> texts = {
      {380, QStringLiteral("无效属性值")},
      {383, QStringLiteral("属性为只读")},
      {394, QStringLiteral("属性为只读")},
      {8000, QStringLiteral("端口打开时操作不合法")},
      {8001, QStringLiteral("超时值必须大于 0")},
      {8002, QStringLiteral("无效的端口号,请选择存在的串口号")},
      {8003, QStringLiteral("属性只在运行时有效")},
      {8004, QStringLiteral("属性在运行时为只读")},
      {8005, QStringLiteral("该端口已经被其他程序打开,请关闭相应的程序或选择其他串口")},
      {8006, QStringLiteral("设备标识符无效或不支持该标识符")},
      {8007, QStringLiteral("不支持设备的波特率")},
      {8008, QStringLiteral("指定的字节大小无效")},
      {8009, QStringLiteral("缺省参数错误")},
      {8010, QStringLiteral("硬件不可用(被其它设备锁定)")},
      {8011, QStringLiteral("函数不能分配队列")},
      {8012, QStringLiteral("设备没有打开")},
      {8013, QStringLiteral("设备已经打开")},
      {8014, QStringLiteral("不能使用 comm 通知")},
      {8015, QStringLiteral("不能设置 comm 状态")},
      {8016, QStringLiteral("不能设置 comm 事件屏蔽")},
      {8018, QStringLiteral("仅当端口打开时操作才有效")},
      {8019, QStringLiteral("设备忙")},
      {8020, QStringLiteral("读 comm 设备错误")},
      {8021, QStringLiteral("为该端口检索设备控制块时的内部错误")},
  };
  // The int16_t number is widened to the int key type, and QHash::value returns `description` when
  // the key is absent.
  return texts.value(number, description);
}

QString GetWinsockErrorText(int32_t number, const QString& description) {
  // Same lookup as the serial table, over a separate set of numbers and texts.
  static const QHash<int, QString> texts = {
      {7, QStringLiteral("内存不足")},
      {380, QStringLiteral("属性值无效")},
      {383, QStringLiteral("属性是只读的")},
      {394, QStringLiteral("属性不可读")},
      {1004, QStringLiteral("取消操作")},
      {10014, QStringLiteral("所请求的地址是广播地址，但未设置标记")},
      {10035, QStringLiteral("套接字不成块，而指定操作将使之成块")},
      {10036, QStringLiteral("制造块的 Winsock 操作在进行之中")},
      {10037, QStringLiteral("完成操作 , 未进行制造块的操作")},
      {10038, QStringLiteral("描述符不是套接字")},
      {10040, QStringLiteral("数据报太大，不适于缓冲区的要求，因而被截断")},
      {10043, QStringLiteral("不支持指定的端口")},
      {10048, QStringLiteral("指定的端口被其他程序占用")},
      {10049, QStringLiteral("来自本地机器的不可用地址")},
      {10050, QStringLiteral("网络子系统失败")},
      {10051, QStringLiteral("此时不能从主机到达网络")},
      {10052, QStringLiteral("在设置 SO_KEEPALIVE 时连接超时")},
      {10053, QStringLiteral("由于超时或者其它失败而中止连接")},
      {10054, QStringLiteral("通过远端重新设置连接")},
      {10055, QStringLiteral("没有可用的缓冲空间")},
      {10056, QStringLiteral("已连接套接字")},
      {10057, QStringLiteral("未连接套接字")},
      {10058, QStringLiteral("已关闭套接字")},
      {10060, QStringLiteral("已关闭套接字")},
      {10061, QStringLiteral("强行拒绝连接")},
      {10093, QStringLiteral("应首先调用 WinsockInit")},
      {11001, QStringLiteral("授权应答: 未找到主机")},
      {11002, QStringLiteral("非授权应答: 未找到主机")},
      {11003, QStringLiteral("不可恢复的错误")},
      {11004, QStringLiteral("无效名，对所请求的类型无数据记录")},
      {40006, QStringLiteral("所请求的事务或请求本身的错误协议或者错误连接状态")},
      {40014, QStringLiteral("传递给函数的参数格式不确定，或者不在指定范围内")},
      {40017, QStringLiteral("成功")},
      {40018, QStringLiteral("不受支持的变量类型")},
      {40020, QStringLiteral("在当前状态下的无效操作")},
      {40021, QStringLiteral("参数越界")},
      {40026, QStringLiteral("所请求的事务或请求本身的错误协议")},
  };
  return texts.value(number, description);
}

namespace {
// The caller's storage seen as a byte array, without a copy, so that the
// readers of common/bytes.h check the bounds. An offset too large for a
// qsizetype turns negative, which they refuse as well.
QByteArray view(std::span<const uint8_t> bytes) {
  // The view holds no data of its own, and it lives only within the single read call that made it.
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}
// On a 64-bit qsizetype, SIZE_MAX becomes -1, which the bounds-checked readers refuse.
qsizetype at(std::size_t offset) { return static_cast<qsizetype>(offset); }
}  // namespace

// The unsigned 16-bit value is widened, so the result is always 0..65535.
uint32_t BytesToWord(std::span<const uint8_t> bytes, std::size_t offset) { return u16(view(bytes), at(offset)); }
int16_t BytesToInteger(std::span<const uint8_t> bytes, std::size_t offset) { return i16(view(bytes), at(offset)); }
// A byte read as int16_t keeps its value 0..255; no sign is extended.
int16_t ByteToInteger(std::span<const uint8_t> bytes, std::size_t offset) { return u8(view(bytes), at(offset)); }
uint8_t ReadByteAt(std::span<const uint8_t> bytes, std::size_t offset) { return u8(view(bytes), at(offset)); }

// The QByteArray overloads take no default offset and pass the array and offset straight to the
// readers.
uint32_t BytesToWord(const QByteArray& bytes, qsizetype offset) { return u16(bytes, offset); }
int16_t BytesToInteger(const QByteArray& bytes, qsizetype offset) { return i16(bytes, offset); }
int16_t ByteToInteger(const QByteArray& bytes, qsizetype offset) { return u8(bytes, offset); }
uint8_t ReadByteAt(const QByteArray& bytes, qsizetype offset) { return u8(bytes, offset); }

// The mask keeps bits 0..15, and the cast reads them as two's complement: 0xFFFF gives -1, and
// 40000 gives 40000 - 65536 = -25536.
int16_t BytesToInteger(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

}  // namespace qlnf

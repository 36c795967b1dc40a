-- Schema NORAX_PCP: production lines and orders, box numbering, lot entries (registered boxes)
-- and what hangs on them: slaughter-lot pieces, shelf positions, internal labels, automatic
-- production, lot account movements, second copies; traceability and yield parameters.

CREATE TABLE IF NOT EXISTS norax_pcp.linha_producao (
  id_linha_producao numeric(10) PRIMARY KEY,
  codigo_empresa numeric(4) NOT NULL REFERENCES norax_fis.empresa,
  descricao varchar(60) NOT NULL,
  codigo_fabrica varchar(10),
  tipo_processo varchar(1)
);

-- Box numbering per company: FORMATO_NUMERO_CAIXA a digit pattern ('0' digit, '#' digit when
-- significant, other characters literal), empty = eight digits; IMPRIME_EMPRESA 1 = append the
-- line's factory code.
CREATE TABLE IF NOT EXISTS norax_pcp.parametro_numero_etiqueta (
  codigo_empresa numeric(4) PRIMARY KEY REFERENCES norax_fis.empresa,
  formato_numero_caixa varchar(30),
  imprime_empresa numeric(1)
);

-- Scale and printer parameters per company and workstation: RESOLUCAO_IMPRESSORA_ZEBRA '1'
-- 203 dpi, '2' 300 dpi, '3' 600 dpi.
CREATE SEQUENCE IF NOT EXISTS norax_pcp.sq_parametro_balanca;
CREATE TABLE IF NOT EXISTS norax_pcp.parametro_balanca (
  id_parametro_balanca numeric(10) PRIMARY KEY DEFAULT nextval('norax_pcp.sq_parametro_balanca'),
  codigo_empresa numeric(4) NOT NULL REFERENCES norax_fis.empresa,
  estacao varchar(60) NOT NULL,
  resolucao_impressora_zebra varchar(1),
  UNIQUE (codigo_empresa, estacao)
);

CREATE TABLE IF NOT EXISTS norax_pcp.parametro_lote (
  numero_lote numeric(10) PRIMARY KEY,
  descricao varchar(60),
  data_inicio timestamp,
  data_fim timestamp
);

-- Production orders (OP) and their items. Item SITUACAO 'A' active, 'P' paused, 'C' concluded.
CREATE TABLE IF NOT EXISTS norax_pcp.tabela_pcp (
  id_tabela_pcp numeric(12) PRIMARY KEY,
  codigo_empresa numeric(4) NOT NULL REFERENCES norax_fis.empresa,
  id_linha_producao numeric(10) REFERENCES norax_pcp.linha_producao,
  data_programacao timestamp
);

CREATE TABLE IF NOT EXISTS norax_pcp.item_tabela_pcp (
  id_item_tabela_pcp numeric(12) PRIMARY KEY,
  id_tabela_pcp numeric(12) NOT NULL REFERENCES norax_pcp.tabela_pcp,
  sequencial_produto numeric(10) NOT NULL REFERENCES norax_ven.produto,
  id_ordem_venda numeric(12) REFERENCES norax_ven.ordem_venda,
  situacao varchar(1) NOT NULL DEFAULT 'A',
  quantidade_produzir numeric(15,3),
  quantidade_produzida numeric(15,3),
  tolerancia numeric(7,3),
  fator_rastreabilidade_desossa numeric(10,4)
);
CREATE INDEX IF NOT EXISTS item_tabela_pcp_tabela ON norax_pcp.item_tabela_pcp (id_tabela_pcp);

-- Hours history of a production order: each row a change of its state ('I' started,
-- 'P' paused, 'F' finished); the latest by DATA is the current one.
CREATE SEQUENCE IF NOT EXISTS norax_pcp.sq_historico_horas_tabela_pcp;
CREATE TABLE IF NOT EXISTS norax_pcp.historico_horas_tabela_pcp (
  id_historico_horas_tabela_pcp numeric(12) PRIMARY KEY
    DEFAULT nextval('norax_pcp.sq_historico_horas_tabela_pcp'),
  id_tabela_pcp numeric(12) NOT NULL REFERENCES norax_pcp.tabela_pcp,
  data timestamp NOT NULL,
  situacao varchar(1) NOT NULL CHECK (situacao IN ('I', 'P', 'F'))
);
CREATE INDEX IF NOT EXISTS historico_horas_tabela_pcp_tabela
  ON norax_pcp.historico_horas_tabela_pcp (id_tabela_pcp, data);

-- PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP: the state of a production order by its
-- latest hours-history row: 'Iniciada', 'Pausada' or 'Finalizada'; 'Não Iniciada' without rows
-- (also for an unknown order).
CREATE OR REPLACE FUNCTION norax_pcp.pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(
  p_id_tabela_pcp numeric) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT CASE h.situacao WHEN 'I' THEN 'Iniciada'
                                          WHEN 'P' THEN 'Pausada'
                                          WHEN 'F' THEN 'Finalizada' END
                     FROM norax_pcp.historico_horas_tabela_pcp h
                    WHERE h.id_tabela_pcp = p_id_tabela_pcp
                    ORDER BY h.data DESC, h.id_historico_horas_tabela_pcp DESC
                    LIMIT 1),
                  'Não Iniciada')
$$;

CREATE TABLE IF NOT EXISTS norax_pcp.ordem_producao (
  id_ordem_producao numeric(12) PRIMARY KEY,
  id_tabela_pcp numeric(12) NOT NULL REFERENCES norax_pcp.tabela_pcp,
  data_producao timestamp
);
CREATE INDEX IF NOT EXISTS ordem_producao_tabela ON norax_pcp.ordem_producao (id_tabela_pcp);

-- Yield chain: product -> group -> family -> raw materials of the family.
CREATE TABLE IF NOT EXISTS norax_pcp.familia (
  id_familia numeric(10) PRIMARY KEY,
  descricao varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS norax_pcp.grupo (
  id_grupo numeric(10) PRIMARY KEY,
  id_familia numeric(10) REFERENCES norax_pcp.familia,
  descricao varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS norax_pcp.familia_materia_prima (
  id_familia numeric(10) NOT NULL REFERENCES norax_pcp.familia,
  codigo_material numeric(10) NOT NULL REFERENCES norax_mat.material,
  PRIMARY KEY (id_familia, codigo_material)
);
-- Products that are raw material of a group (deboning input).
CREATE TABLE IF NOT EXISTS norax_pcp.grupo_materia_prima (
  id_grupo numeric(10) NOT NULL REFERENCES norax_pcp.grupo,
  sequencial_produto numeric(10) NOT NULL REFERENCES norax_ven.produto,
  PRIMARY KEY (id_grupo, sequencial_produto)
);
-- Composition of a product: a row ties the product SEQUENCIAL_PRODUTO to a group ID_GRUPO whose
-- output composes it, and the products SEQUENCIAL_PRODUTO_COMPOSICAO that compose a group's
-- products.
CREATE SEQUENCE IF NOT EXISTS norax_pcp.sq_familia_composicao_produto;
CREATE TABLE IF NOT EXISTS norax_pcp.familia_composicao_produto (
  id_familia_composicao_produto numeric(10) PRIMARY KEY
    DEFAULT nextval('norax_pcp.sq_familia_composicao_produto'),
  id_grupo numeric(10) REFERENCES norax_pcp.grupo,
  sequencial_produto numeric(10) REFERENCES norax_ven.produto,
  sequencial_produto_composicao numeric(10) REFERENCES norax_ven.produto
);

-- General parameters per company, and the cuts (TIPO_PECA_RETORNO) whose deboning input a
-- returned product may give back.
CREATE TABLE IF NOT EXISTS norax_pcp.parametros (
  id_parametros numeric(10) PRIMARY KEY,
  codigo_empresa numeric(4) NOT NULL UNIQUE REFERENCES norax_fis.empresa
);
CREATE TABLE IF NOT EXISTS norax_pcp.parametros_produto_retorno (
  id_parametros_produto_retorno numeric(10) PRIMARY KEY,
  id_parametros numeric(10) NOT NULL REFERENCES norax_pcp.parametros,
  sequencial_produto numeric(10) NOT NULL REFERENCES norax_ven.produto,
  tipo_peca_retorno varchar(10) NOT NULL
);

-- Traceable items of a product reception.
CREATE TABLE IF NOT EXISTS norax_pcp.recepcao_item_rastreado (
  id_recepcao_item_rastreado numeric(12) PRIMARY KEY,
  id_recepcao_produto numeric(12) NOT NULL REFERENCES norax_ven.recepcao_produto,
  sequencial_produto numeric(10) NOT NULL REFERENCES norax_ven.produto,
  ignorar_recepcao numeric(1),
  peso numeric(12,3)
);

-- Lot entries: one row per registered box. CANCELADO/REPROCESSAMENTO 1 on a box replaced by a
-- reprocessed one; SEGUNDA_VIA 1 once a second copy was printed.
CREATE SEQUENCE IF NOT EXISTS norax_pcp.sq_lote_entrada;
CREATE SEQUENCE IF NOT EXISTS norax_pcp.sq_numero_caixa;
CREATE TABLE IF NOT EXISTS norax_pcp.lote_entrada (
  id_lote_entrada numeric(12) PRIMARY KEY,
  numero_caixa varchar(30),
  data_producao timestamp,
  sequencial_produto numeric(10),
  peso numeric(12,3),
  tipo_movimento numeric(4),
  especie_movimento varchar(10),
  id_parametro_lote numeric(10),
  data_validade timestamp,
  quantidade numeric(10),
  tipo_embalagem numeric(4),
  tara_total numeric(12,3),
  reimpressao numeric(1),
  producao numeric(1),
  reprocessamento numeric(1),
  cancelado numeric(1),
  segunda_via numeric(1),
  tara_embalagem numeric(12,3),
  tara_caixa numeric(12,3),
  id_tabela_pcp numeric(12),
  id_idioma numeric(4),
  id_item_tabela_pcp numeric(12),
  data_impressa timestamp,
  data_abate timestamp,
  id_lote_anterior numeric(12),
  data_congelamento timestamp,
  sexo varchar(1),
  codigo_sif varchar(10),
  id_local_producao numeric(10),
  id_linha_producao numeric(10),
  id_ordem_venda numeric(12),
  sequencial_pedido numeric(12),
  id_pallet numeric(12),
  nome_terminal varchar(60),
  peso_padrao_real numeric(12,3),
  id_processo numeric(10),
  agruparprocesso varchar(10),
  utiliza_processo_producao numeric(1),
  qtde_vara numeric(6),
  id_recipiente_industrial numeric(10),
  tara_total_vara numeric(12,3),
  peso_recipiente numeric(12,3),
  id_recepcao_origem numeric(12),
  id_rastreio_origem numeric(12),
  id_item_recepcao_produto numeric(12),
  id_item_lote_devolucao numeric(12),
  codigo_almoxarifado numeric(6)
);
CREATE INDEX IF NOT EXISTS lote_entrada_numero_caixa ON norax_pcp.lote_entrada (numero_caixa);
CREATE INDEX IF NOT EXISTS lote_entrada_tabela_pcp
  ON norax_pcp.lote_entrada (id_tabela_pcp, id_item_tabela_pcp);
CREATE INDEX IF NOT EXISTS lote_entrada_rastreio ON norax_pcp.lote_entrada (id_rastreio_origem);

-- Lot entries deleted, with the package state PKG_LOTE_ENTRADA held by the deleting
-- transaction: V_CANCELANDO_IMPRESSAO (1 while a label cancellation deletes the box) and
-- V_MOTIVO_NAO_IMPRESSAO (its reason, "01-" to "06-").
CREATE SEQUENCE IF NOT EXISTS norax_pcp.sq_lote_entrada_cancelamento;
CREATE TABLE IF NOT EXISTS norax_pcp.lote_entrada_cancelamento (
  id_lote_entrada_cancelamento numeric(12) PRIMARY KEY
    DEFAULT nextval('norax_pcp.sq_lote_entrada_cancelamento'),
  id_lote_entrada numeric(12) NOT NULL,
  numero_caixa varchar(30),
  cancelando_impressao numeric(1) NOT NULL,
  motivo_nao_impressao varchar(4000),
  usuario varchar(63) NOT NULL,
  data timestamp NOT NULL
);
CREATE INDEX IF NOT EXISTS lote_entrada_cancelamento_lote
  ON norax_pcp.lote_entrada_cancelamento (id_lote_entrada);

-- Package state of PKG_LOTE_ENTRADA, for the deleting transaction only (it ends with it, as the
-- original block sets it back to 0 in every case):
--   norax_pcp.pkg_lote_entrada.v_cancelando_impressao  '1' while cancelling
--   norax_pcp.pkg_lote_entrada.v_motivo_nao_impressao  the reason
-- The module may set them with set_config(name, value, true) in the deleting transaction, or
-- call this function there.
CREATE OR REPLACE FUNCTION norax_pcp.pkg_lote_entrada_set_cancelamento(
  p_cancelando_impressao numeric, p_motivo_nao_impressao text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('norax_pcp.pkg_lote_entrada.v_cancelando_impressao',
                     coalesce(p_cancelando_impressao, 0)::text, true);
  PERFORM set_config('norax_pcp.pkg_lote_entrada.v_motivo_nao_impressao',
                     coalesce(p_motivo_nao_impressao, ''), true);
END $$;

-- Records every deleted lot entry with the package state of the deleting transaction.
CREATE OR REPLACE FUNCTION norax_pcp.lote_entrada_registrar_exclusao() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO norax_pcp.lote_entrada_cancelamento
    (id_lote_entrada, numero_caixa, cancelando_impressao, motivo_nao_impressao, usuario, data)
  VALUES (OLD.id_lote_entrada, OLD.numero_caixa,
          coalesce(nullif(current_setting('norax_pcp.pkg_lote_entrada.v_cancelando_impressao',
                                          true), ''), '0')::numeric,
          nullif(current_setting('norax_pcp.pkg_lote_entrada.v_motivo_nao_impressao', true), ''),
          session_user, norax.sysdate());
  RETURN OLD;
END $$;
DROP TRIGGER IF EXISTS lote_entrada_exclusao ON norax_pcp.lote_entrada;
CREATE TRIGGER lote_entrada_exclusao AFTER DELETE ON norax_pcp.lote_entrada
  FOR EACH ROW EXECUTE FUNCTION norax_pcp.lote_entrada_registrar_exclusao();

-- Pieces of a box per slaughter lot (one row per box and lot).
CREATE SEQUENCE IF NOT EXISTS norax_pcp.sq_lote_entrada_lote_abate;
CREATE TABLE IF NOT EXISTS norax_pcp.lote_entrada_lote_abate (
  id_lote_entrada_lote_abate numeric(12) PRIMARY KEY,
  id_lote_entrada numeric(12) NOT NULL REFERENCES norax_pcp.lote_entrada ON DELETE CASCADE,
  id_lote_abate numeric(12) NOT NULL,
  quantidade_peca numeric(10)
);
CREATE UNIQUE INDEX IF NOT EXISTS lote_entrada_lote_abate_lote
  ON norax_pcp.lote_entrada_lote_abate (id_lote_entrada, id_lote_abate);

-- Shelves (SEQUENCIAL_PRODUTO null = loose shelf for any product) and their positions
-- (ID_LOTE_ENTRADA null = free).
CREATE TABLE IF NOT EXISTS norax_pcp.prateleira (
  id_prateleira numeric(10) PRIMARY KEY,
  numero_prateleira numeric(6) NOT NULL,
  sequencial_produto numeric(10) REFERENCES norax_ven.produto,
  corredor numeric(4)
);
CREATE TABLE IF NOT EXISTS norax_pcp.item_prateleira (
  id_item_prateleira numeric(12) PRIMARY KEY,
  id_prateleira numeric(10) NOT NULL REFERENCES norax_pcp.prateleira,
  ordem numeric(6) NOT NULL,
  id_lote_entrada numeric(12) REFERENCES norax_pcp.lote_entrada ON DELETE SET NULL
);
CREATE INDEX IF NOT EXISTS item_prateleira_prateleira
  ON norax_pcp.item_prateleira (id_prateleira, ordem);
CREATE INDEX IF NOT EXISTS item_prateleira_lote ON norax_pcp.item_prateleira (id_lote_entrada);

CREATE TABLE IF NOT EXISTS norax_pcp.etiqueta_interna (
  id_etiqueta_interna numeric(12) PRIMARY KEY,
  id_lote_entrada numeric(12) REFERENCES norax_pcp.lote_entrada ON DELETE SET NULL,
  codigo_barras varchar(60)
);

CREATE SEQUENCE IF NOT EXISTS norax_pcp.sq_producao_automatica;
CREATE TABLE IF NOT EXISTS norax_pcp.producao_automatica (
  id_producao_automatica numeric(12) PRIMARY KEY,
  id_linha_producao numeric(10),
  id_pre_etiqueta numeric(12),
  id_lote_entrada numeric(12) REFERENCES norax_pcp.lote_entrada ON DELETE CASCADE,
  data_producao timestamp,
  data_criacao timestamp,
  usuario_criacao varchar(63),
  string_plc varchar(200),
  mensagem_erro varchar(4000),
  id_tabela_pcp numeric(12),
  origem_automatica numeric(1)
);

-- Lot account: stock movements of lot entries.
CREATE SEQUENCE IF NOT EXISTS norax_pcp.sq_conta_corrente_lote;
CREATE TABLE IF NOT EXISTS norax_pcp.conta_corrente_lote (
  id_conta_corrente_lote numeric(12) PRIMARY KEY
    DEFAULT nextval('norax_pcp.sq_conta_corrente_lote'),
  id_lote_entrada numeric(12) NOT NULL REFERENCES norax_pcp.lote_entrada ON DELETE CASCADE,
  id_ordem_venda numeric(12),
  sequencial_pedido numeric(12),
  id_nota_fiscal numeric(12),
  id_nota_entrada numeric(12),
  id_transferencia numeric(12),
  sequencial_produto numeric(10),
  codigo_almoxarifado numeric(6),
  numero_caixa varchar(30),
  data_producao timestamp,
  peso numeric(12,3),
  id_lote_origem numeric(12),
  tipo_movimento numeric(4),
  especie_movimento varchar(10),
  observacao varchar(400),
  estorno varchar(1),
  quantidade numeric(10),
  usuario_criacao varchar(63) NOT NULL,
  data_criacao timestamp NOT NULL
);
CREATE INDEX IF NOT EXISTS conta_corrente_lote_lote
  ON norax_pcp.conta_corrente_lote (id_lote_entrada, data_criacao);

-- PKG_CONTA_CORRENTE_LOTE.INCLUIR: records one stock movement of a lot entry, with the
-- current user and server time as its creation. The 17 arguments, in order: lot entry, sales
-- order, order sequence, outgoing invoice, entry invoice, transfer, product, warehouse, box
-- number, production date, weight, originating lot entry, movement type, movement kind, remark,
-- reversal flag ('S' = the movement takes the box out of stock), quantity. Returns the
-- movement's id. A lot entry that does not exist is refused.
CREATE OR REPLACE FUNCTION norax_pcp.pkg_conta_corrente_lote_incluir(
  p_id_lote_entrada numeric,
  p_id_ordem_venda numeric,
  p_sequencial_pedido numeric,
  p_id_nota_fiscal numeric,
  p_id_nota_entrada numeric,
  p_id_transferencia numeric,
  p_sequencial_produto numeric,
  p_codigo_almoxarifado numeric,
  p_numero_caixa text,
  p_data_producao timestamp,
  p_peso numeric,
  p_id_lote_origem numeric,
  p_tipo_movimento numeric,
  p_especie_movimento text,
  p_observacao text,
  p_estorno text,
  p_quantidade numeric) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
  v_id numeric;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM norax_pcp.lote_entrada l
                  WHERE l.id_lote_entrada = p_id_lote_entrada) THEN
    RAISE EXCEPTION 'Lote de entrada % não encontrado!', p_id_lote_entrada;
  END IF;
  INSERT INTO norax_pcp.conta_corrente_lote
    (id_lote_entrada, id_ordem_venda, sequencial_pedido, id_nota_fiscal, id_nota_entrada,
     id_transferencia, sequencial_produto, codigo_almoxarifado, numero_caixa, data_producao,
     peso, id_lote_origem, tipo_movimento, especie_movimento, observacao, estorno, quantidade,
     usuario_criacao, data_criacao)
  VALUES
    (p_id_lote_entrada, p_id_ordem_venda, p_sequencial_pedido, p_id_nota_fiscal,
     p_id_nota_entrada, p_id_transferencia, p_sequencial_produto, p_codigo_almoxarifado,
     p_numero_caixa, p_data_producao, p_peso, p_id_lote_origem, p_tipo_movimento,
     p_especie_movimento, p_observacao, p_estorno, p_quantidade, session_user, norax.sysdate())
  RETURNING id_conta_corrente_lote INTO v_id;
  RETURN v_id;
END $$;

CREATE SEQUENCE IF NOT EXISTS norax_pcp.sq_segunda_via;
CREATE TABLE IF NOT EXISTS norax_pcp.segunda_via (
  id_segunda_via numeric(12) PRIMARY KEY DEFAULT nextval('norax_pcp.sq_segunda_via'),
  id_lote_entrada numeric(12),
  id_motivo_segunda_via numeric(10),
  estacao varchar(60),
  usuario varchar(63) NOT NULL DEFAULT session_user,
  data timestamp NOT NULL DEFAULT norax.sysdate()
);
